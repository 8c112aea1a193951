/*
 * Runs the song list screen: its tabs, its red point, the preview sound and the wave drawn for it.
 * Show sets the tab colours, has the list build its pages, then hands the preview's source to the
 * shared sound wave. From then on Update checks each frame that the wave still follows this source
 * and hides it while another panel covers the list. HideButtonClick undoes this, and waveShown_
 * marks the time in between.
 */
#include "game/ui/home/NewMusicListUIPanel.h"

#include <string>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/common/SoundWaveUI.h"
#include "game/ui/home/CellViewRow.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/MultipleCellTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/scroller/ListScroller.h"

namespace trilane {

const UIPanelDescription NewMusicListUIPanel::kDescription = {
    .typeName = "NewMusicListUIPanel",
    .slot = 11,
    .templateName = "UI/NewMusicListUIPanel",
    .layout = "NewMusicListUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    .autoPress = {"playButton"},
};

void NewMusicListUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, hideButton);
  for (size_t i = 0; i < tabs.size(); ++i) binding.Bind("tab" + std::to_string(i), tabs[i]);
  TRILANE_BIND(binding, goRedPoint);
  TRILANE_BIND(binding, songScroller);
  BuildLayout(binding);
  if (hideButton) hideButton->onClick.AddListener([this] { HideButtonClick(true); });
  // The position in tabs is also the page number given to UpdateItemData, so the tabs' order must
  // match the page order there. The index is captured by value because the loop variable is gone
  // by the time a tab is tapped.
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->onClick.AddListener([this, i] { UIToggleRootDataUpdate(static_cast<int>(i)); });
  if (songScroller) {
    songScroller->AddComponent<engine::RectMask2D>();
    // The scroller goes on the same object as MultipleCellTypes, which finds it there with
    // GetComponent.
    songScroller->AddComponent<scroller::ListScroller>();
    multipleCellTypes = songScroller->AddComponent<MultipleCellTypes>();
  }
  gameObject()->SetActive(false);
}

void NewMusicListUIPanel::Show() {
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) cache->HideBanner();
  gameObject()->SetActive(true);
  if (cache && goRedPoint) {
    bool waiting = cache->GetActivitesMusicInfo() != nullptr;
    goRedPoint->SetActive(waiting);
    // With no activity song waiting, the stored flag is cleared too, and the home screen, if it
    // exists, drops its own point. While one waits, both stay as they are.
    if (!waiting && cache->MusicUnlockRedPoint() != 0) {
      cache->MusicUnlockRedPoint(0);
      InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
      if (InternalStartPlayUIPanel* home = root ? root->Existing<InternalStartPlayUIPanel>() : nullptr) home->HideRedPoint(1);
    }
  }
  // Only recolours the tabs; the pages are built and loaded by InternalUIInitShow below, so going
  // through UIToggleRootDataUpdate here would reload the list twice.
  ShowTab(0);
  gameObject()->SetAsLastSibling();
  if (multipleCellTypes) multipleCellTypes->InternalUIInitShow();
  preview_.source().SetVolume(cache ? static_cast<float>(cache->SoundSwitch()) : 1.0f);
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  SoundWaveUI* wave = root ? root->GetSoundWaveUI() : nullptr;
  if (wave) wave->Init(&preview_.source());
  waveShown_ = wave != nullptr;
}

void NewMusicListUIPanel::Update() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  SoundWaveUI* wave = waveShown_ && root ? root->Existing<SoundWaveUI>() : nullptr;
  // Runs before the early returns, so the picture is still refreshed, with a null wave, after the
  // list has lost or put away the wave.
  texture2D->Refresh(wave, &preview_.source());
  if (!waveShown_) return;
  if (!wave || wave->audioSource() != &preview_.source()) {
    waveShown_ = false;  // another screen took the wave over
    return;
  }
  const bool covered = CoveredByAnotherPanel();
  // SetActive is called only when the state has to change, not on every frame.
  if (wave->gameObject()->activeSelf() == covered) wave->gameObject()->SetActive(!covered);
}

// Looks only at siblings after this one that are switched on: as child 2 of 5, the panel checks
// children 3 and 4. Panels under another parent are not considered.
bool NewMusicListUIPanel::CoveredByAnotherPanel() const {
  // In a layer, a later sibling draws over an earlier one.
  const engine::GameObject* parent = gameObject()->parent();
  if (!parent) return false;
  for (int i = gameObject()->GetSiblingIndex() + 1; i < parent->childCount(); ++i)
    if (parent->GetChild(i)->activeSelf()) return true;
  return false;
}

void NewMusicListUIPanel::ShowTab(int index) {
  uIToggleIndex = index;
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (!tabs[i]) continue;
    if (engine::Image* surface = tabs[i]->gameObject()->GetComponent<engine::Image>()) {
      engine::Color c;
      // A colour missing from the palette leaves the tab's surface as it was.
      if (UILayoutBuilder::PaletteColor(static_cast<int>(i) == index ? "pink" : "grape", 1, c)) surface->color = c;
    }
  }
}

void NewMusicListUIPanel::UIToggleRootDataUpdate(int index) {
  ShowTab(index);
  if (multipleCellTypes) multipleCellTypes->UpdateItemData(index);
}

void NewMusicListUIPanel::PlayMusicAudioSource(const std::string& id, CellViewRow* cellViewRow) {
  if (cellViewRow) cellViewRow->ShowPlayAnimator();
  // The row that was tapped may show another song by the time this one sounds (rows are reused
  // as the list scrolls), so the indicator that goes off is the one of whichever row shows it.
  preview_.Play(id, [this, id] {
    if (!multipleCellTypes) return;
    for (CellViewRow* row : multipleCellTypes->Rows())
      if (row->musicID == id) row->HidePlayAnimator();
  });
}

void NewMusicListUIPanel::DataItemUpDate() {
  if (!multipleCellTypes) return;
  for (CellViewRow* row : multipleCellTypes->Rows()) row->MusicPlayShow();
}

// The source belongs to this panel's preview_ and goes away with it, so a wave that outlives the
// panel must drop its pointer now.
void NewMusicListUIPanel::OnDestroy() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (SoundWaveUI* wave = root ? root->Existing<SoundWaveUI>() : nullptr) wave->Forget(&preview_.source());
}

void NewMusicListUIPanel::HideButtonClick(bool isStartUI) {
  GameCacheData* cache = GameCacheData::Instance();
  // A close with isStartUI false leaves hidden the banner that Show took down.
  if (isStartUI && cache) cache->ShowBanner("AdStart", cache->PlayerPlayMusicID());
  if (multipleCellTypes)
    for (CellViewRow* row : multipleCellTypes->Rows()) row->Release();
  gameObject()->SetActive(false);
  if (cache) cache->selectedMusicItmeID.clear();
  preview_.Stop();
  waveShown_ = false;
  SoundWaveUI::HideShown();
}

}  // namespace trilane
