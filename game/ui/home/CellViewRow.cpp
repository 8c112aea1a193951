/*
 * Shows one song in the reusable rows of the song list and carries out its buttons. Build binds
 * the layout's parts and hooks the buttons once; SetData then fills the row again for whichever
 * song it is to show, so handlers read the row's fields at the moment of the click. Paying with
 * gold or finishing a rewarded video both end in PlayGame, which records the song in the save
 * store, closes the list and starts the run. The selected preview song also lives in the store,
 * which is how a row knows whether it is the selected one.
 */
#include "game/ui/home/CellViewRow.h"

#include "game/data/AssetUtility.h"
#include "game/data/GameCacheData.h"
#include "game/data/SongListPages.h"
#include "game/play/LevelRun.h"
#include "game/services/ADUtility.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/services/ServiceHooks.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/common/RawWaveImage.h"
#include "game/ui/common/SongIconCache.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

namespace {

void SetOn(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void SetOn(engine::Button* b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

InternalUIRootUIPanel* Root() { return InternalUIRootUIPanel::Instance(); }

}  // namespace

// Bindings are collected first, since BuildPart fills the bound fields from them; only afterwards
// can the wave image be attached and the buttons be hooked. Parts are tested for null before a
// listener is added, so a layout without one of these buttons still builds.
void CellViewRow::Build() {
  UILayoutBinding b;
  TRILANE_BIND(b, musicNameText);
  TRILANE_BIND(b, authorNameText);
  TRILANE_BIND(b, scoreText);
  TRILANE_BIND(b, goBG);
  TRILANE_BIND(b, goNewBG);
  TRILANE_BIND(b, goActivitesBg);
  b.BindAll("goStarCrownTrophyList", goStarCrownTrophyList);
  b.BindAll("goStarList", goStarList);
  b.BindAll("goLabelType", goLabelType);
  b.BindAll("goDifficultyType", goDifficultyType);
  TRILANE_BIND(b, collectionButton);
  TRILANE_BIND(b, collectionHeart);
  TRILANE_BIND(b, goLcok);
  TRILANE_BIND(b, goUnlock);
  TRILANE_BIND(b, playButton);
  TRILANE_BIND(b, musicPlayButton);
  TRILANE_BIND(b, goMusicPlay);
  TRILANE_BIND(b, videoUnlockButton);
  TRILANE_BIND(b, tokenUnlockButton);
  TRILANE_BIND(b, tokenUnlockText);
  TRILANE_BIND(b, iconImage);
  TRILANE_BIND(b, goTips);
  TRILANE_BIND(b, goGoldTips);
  TRILANE_BIND(b, goSelect);
  TRILANE_BIND(b, goLoadAniamtor);
  engine::GameObject* rawImage = nullptr;
  b.Bind("PlayMusicRawImage", rawImage);
  UILayoutBuilder::BuildPart(NewMusicListUIPanel::kDescription.layout, kTag, gameObject(), b);
  if (rawImage) {
    PlayMusicRawImage = rawImage->AddComponent<RawWaveImage>();
    PlayMusicRawImage->Build(NewMusicListUIPanel::kDescription.layout, "PlayMusicRawImageBar");
    PlayMusicRawImage->Show(nullptr);
  }
  gameObject()->tag = kTag;
  if (collectionButton) collectionButton->onClick.AddListener([this] { CollectionButtonClick(); });
  if (playButton) playButton->onClick.AddListener([this] { PlayButtonClick(); });
  if (musicPlayButton) musicPlayButton->onClick.AddListener([this] { MusicPlayButtonClick(); });
  if (videoUnlockButton) videoUnlockButton->onClick.AddListener([this] { PlayVideoAdvertisementClick(); });
  // isGold and tokenNumber are read at the click, not captured now, so this one listener charges
  // the price of the song the row shows at that time.
  if (tokenUnlockButton) tokenUnlockButton->onClick.AddListener([this] { TokenUnlockButtonClick(isGold, tokenNumber); });
}

void CellViewRow::OnDestroy() { Release(); }

// musicID is set near the top because UnlockData, MusicPlayShow and the favourite lookup below all
// read it; moving it down would show the previous song's state. Both tips are hidden as well, so a
// hint raised for the earlier song does not stay on the row.
void CellViewRow::SetData(const RowData& data, int dataIndex) {
  _rowData = data;
  dataIndex_ = dataIndex;
  SetOn(goTips, false);
  SetOn(goGoldTips, false);
  musicID = data.id;
  initMusicItemType = data.initMusicItemType;
  UnlockData(data.musicUnlockType);
  if (musicNameText) musicNameText->text = data.musicName;
  if (authorNameText) authorNameText->text = data.authorName;
  if (scoreText) scoreText->text = std::to_string(data.scoreNumber);
  StarShow(data.starNumber);

  // Exactly this song's unlock buttons: a price, else a video, else neither (a reused row never
  // keeps the buttons of the song it showed before).
  isGold = data.isGold;
  tokenNumber = data.tokenNumber;
  SetOn(tokenUnlockButton, data.tokenNumber != 0);
  SetOn(videoUnlockButton, data.tokenNumber == 0 && data.ad != 0);
  if (tokenUnlockText) tokenUnlockText->text = std::to_string(data.tokenNumber);

  LabelTypeShow(data.labelType);
  DifficultyTypeShow(data.difficultyType);
  MusicPlayShow();
  if (GameCacheData* cache = GameCacheData::Instance()) ShowFavourite(cache->GetMusicCollectionItem(musicID) != 0);

  // The cover: the previous song's icon is let go, this one's asked for.
  std::string address = AssetUtility::GetMusicIconPath(data.iconSprite);
  SongIconCache* icons = SongIconCache::Instance();
  // Refilling the row with the same cover skips this block, so the icon is neither released nor
  // asked for again.
  if (icons && address != iconAddress_) {
    if (!iconAddress_.empty()) icons->Release(iconAddress_, *this);
    iconAddress_ = address;
    // Cleared before the request, so the old cover does not stand under the new song's name in the
    // meantime.
    if (iconImage) iconImage->texture = 0;
    icons->Show(address, iconImage, *this, "CellViewRow");
  }

  // The id's range picks exactly one background: 899 shows goBG, 900 and 9999 show goNewBG, 10000
  // shows goActivitesBg.
  bool ordinary = data.indexId < 900;
  bool special = data.indexId >= 900 && data.indexId <= 9999;
  SetOn(goBG, ordinary);
  SetOn(goNewBG, special);
  SetOn(goActivitesBg, !ordinary && !special);
}

void CellViewRow::UnlockData(int32_t musicUnlockType) {
  GameCacheData* cache = GameCacheData::Instance();
  // Without a save store every song counts as locked.
  isUnlock = cache && cache->GetMusicUnlock(musicID) == 1;
  // A song that needs no unlocking is written to the store as unlocked the first time a row shows
  // it, so filling a row can change the save.
  if (cache && !isUnlock && musicUnlockType == static_cast<int32_t>(MusicUnlockType::None)) {
    cache->SetMusicUnlock(musicID, 1);
    isUnlock = true;
  }
  SetOn(goUnlock, isUnlock);
  SetOn(goLcok, !isUnlock);
  if (!isUnlock) {
    InternalUIRootUIPanel* root = Root();
    if (InternalStartPlayUIPanel* home = root ? root->Existing<InternalStartPlayUIPanel>() : nullptr) home->Ads_Show();
  }
}

void CellViewRow::StarShow(int32_t starNumber) {
  for (engine::GameObject* crown : goStarCrownTrophyList) SetOn(crown, false);
  for (engine::GameObject* star : goStarList) SetOn(star, false);
  // Everything was switched off above, so only this result decides what is lit: one crown, and
  // `stars` neighbouring stars from `firstStar`. A firstStar of 3 with 2 stars lights entries 3
  // and 4. The indexes are used unchecked, so the layout must bind enough objects.
  SongListPages::CrownStars shown = SongListPages::StarShow(starNumber);
  SetOn(goStarCrownTrophyList[static_cast<size_t>(shown.crown)], true);
  for (int i = shown.firstStar; i < shown.firstStar + shown.stars; ++i) SetOn(goStarList[static_cast<size_t>(i)], true);
}

void CellViewRow::LabelTypeShow(int32_t type) {
  labelType = type;
  // The two labels exclude each other, and a type that is neither New nor Hot leaves both off.
  SetOn(goLabelType[0], type == static_cast<int32_t>(LabelType::New));
  SetOn(goLabelType[1], type == static_cast<int32_t>(LabelType::Hot));
}

void CellViewRow::DifficultyTypeShow(int32_t type) {
  difficultyType = type;
  // As with the labels, at most one mark is on; other types show none.
  SetOn(goDifficultyType[0], type == static_cast<int32_t>(DifficultyType::Difficulty));
  SetOn(goDifficultyType[1], type == static_cast<int32_t>(DifficultyType::Expert));
}

void CellViewRow::MusicPlayShow() {
  // The loading indicator is up while this row's song is the preview still loading.
  InternalUIRootUIPanel* root = Root();
  NewMusicListUIPanel* list = root ? root->Existing<NewMusicListUIPanel>() : nullptr;
  // The empty id is excluded so that a row not yet given a song cannot match a preview without
  // one.
  const bool loading = list && list->preview().IsLoading() && list->preview().songId() == musicID && !musicID.empty();
  SetOn(goLoadAniamtor, loading);
  GameCacheData* cache = GameCacheData::Instance();
  playMusicNameID = cache ? cache->selectedMusicItmeID : std::string();
  bool selected = !musicID.empty() && playMusicNameID == musicID;
  SetOn(goSelect, selected);
  // The play button and the playing mark trade places: the selected song's row shows the mark and
  // hides the button.
  SetOn(musicPlayButton, !selected);
  SetOn(goMusicPlay, selected);
  if (PlayMusicRawImage) PlayMusicRawImage->Show(selected && list ? list->PlayMusicRawImagePosShow() : nullptr);
}

void CellViewRow::ShowPlayAnimator() { SetOn(goLoadAniamtor, true); }
void CellViewRow::HidePlayAnimator() { SetOn(goLoadAniamtor, false); }

void CellViewRow::Release() {
  if (SongIconCache* icons = SongIconCache::Instance()) icons->ReleaseAll(*this);
  // The address is forgotten along with the icon. If it stayed, SetData with the same cover would
  // take it for already shown and not ask for it again.
  iconAddress_.clear();
}

void CellViewRow::ShowFavourite(bool favourite) {
  if (!collectionHeart) return;
  collectionHeart->UseSprite(favourite ? "ui/heart_full" : "ui/heart_empty");
  engine::Color tint;
  // The heart keeps its colour when the palette lookup fails; only the sprite changes then.
  if (UILayoutBuilder::PaletteColor(favourite ? "alert" : "lavender", favourite ? 1.0f : 0.6f, tint)) collectionHeart->color = tint;
}

void CellViewRow::CollectionButtonClick() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return;
  // The current state comes from the store rather than from the heart, so the click flips what is
  // saved and then redraws to match.
  bool favourite = cache->GetMusicCollectionItem(musicID) != 0;
  cache->SetMusicCollectionItem(musicID, favourite ? 0 : 1);
  ShowFavourite(!favourite);
}

void CellViewRow::MusicPlayButtonClick() {
  InternalUIRootUIPanel* root = Root();
  NewMusicListUIPanel* list = root ? root->Existing<NewMusicListUIPanel>() : nullptr;
  if (!list) {
    engine::Log::Errorf("CellViewRow: no song list to preview {0} in", musicID);
    return;
  }
  list->PlayMusicAudioSource(musicID, this);
  // Written before the list is told to update, because MusicPlayShow takes the selection from the
  // store.
  if (GameCacheData* cache = GameCacheData::Instance()) cache->selectedMusicItmeID = musicID;
  list->DataItemUpDate();
}

// An object that is already active is switched off first, so a tip still showing is activated anew
// on every call.
void CellViewRow::Restart(engine::GameObject* tip) {
  if (!tip) return;
  tip->SetActive(false);
  tip->SetActive(true);
}

void CellViewRow::TokenUnlockButtonClick(bool gold, int32_t price) {
  // In debug mode the song is unlocked and started without a price check, and no gold is taken.
  if (ServiceHooks::Current().IsDebug()) {
    PlayGame(true);
    return;
  }
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache || !gold || price <= 0) {
    engine::Log::Warningf("CellViewRow: {0} has no gold price to pay", musicID);
    return;
  }
  // Having exactly the price is enough: at a price of 300, 299 gold is refused and 300 leaves 0. A
  // refusal shows the tip, reports the failure and offers the gold panel, but leaves the balance
  // and the lock as they were.
  if (cache->PlayerGold() < price) {
    Restart(goGoldTips);
    AnalyticsUtility::Unclock_Fail(musicID, "Coins", 1);
    engine::Log::Infof("CellViewRow: {0} gold is too little for {1} ({2})", cache->PlayerGold(), musicID, price);
    // The gold panel, over the list, while a gold video is left today.
    InternalUIRootUIPanel* root = Root();
    if (GoldUIPanel* goldPanel = root ? root->GetGoldUIPanel() : nullptr)
      goldPanel->Init(true);
    else
      engine::Log::Warning("CellViewRow: no gold panel to offer more gold");
    return;
  }
  // The gold is taken first, so the currency display and the coin report below both read the
  // balance after payment.
  cache->PlayerGoldUpdate(IncreaseOrDecrease::Decrease, price);
  InternalUIRootUIPanel* root = Root();
  if (TokensUIPanel* tokens = root ? root->Existing<TokensUIPanel>() : nullptr) tokens->UpDateCurrencyData();
  AnalyticsUtility::Track_Coins_Use(cache->PlayerGold(), 0, price, "UnlockLevel", musicID);
  const std::string id = musicID;  // PlayGame closes the list, which may rebind this row
  PlayGame(true);
  AnalyticsUtility::Unclock_Suc(id, "Coins", 1);
}

void CellViewRow::PlayVideoAdvertisementClick() {
  if (ServiceHooks::Current().IsDebug()) {
    PlayVideoRewards();
    return;
  }
  // Splits at the same id as the backgrounds in SetData: 9999 still uses the first placement,
  // 10000 the second.
  const char* placement = _rowData.indexId < 10000 ? "AdUnlockLevel1" : "AdUnlockChris";
  // The callbacks receive the row as an argument instead of capturing `this`. PlayVideoRewards is
  // the one that unlocks; FilailTap only shows the tip and DisplayFilail only reports, so neither
  // changes the song's lock.
  RewardedOffer::Play<CellViewRow>(
      *this, {RewardADScene::Unlock_Main_Level, placement, musicID, "CellViewRow", "to unlock " + musicID},
      {[](CellViewRow& r) { r.PlayVideoRewards(); }, [](CellViewRow& r) { r.FilailTap(); }, {}, {},
       [](CellViewRow& r) { r.DisplayFilail(); }});
}

void CellViewRow::PlayVideoRewards() {
  const std::string id = musicID;
  // Reported before PlayGame, while musicID still names the unlocked song; the gold path reports
  // afterwards and needs its copy of the id for that.
  AnalyticsUtility::Unclock_Suc(id, "Ad", 1);
  PlayGame(true);
}

void CellViewRow::FilailTap() { Restart(goTips); }

void CellViewRow::DisplayFilail() { AnalyticsUtility::Unclock_Fail(musicID, "Ad", 1); }

// Without a save store nothing happens at all: no report, no unlock and no start.
void CellViewRow::PlayGame(bool unlock) {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return;
  // A copy, because closing the list further down may give this row another song, and the id is
  // still needed after that.
  const std::string id = musicID;
  // Must come before SetPlayMusic: it reports leaving the song the store still holds as the
  // current one, which the next line replaces.
  AnalyticsUtility::Track_Level_Quit(cache->PlayerPlayMusicID(), 3, cache->playLevelType);
  cache->SetPlayMusic(id);
  AnalyticsUtility::Track_Level_In(id, StartupHooks::Current().IsDayNew(), "home_select", "Normal");
  if (unlock) cache->SetMusicUnlock(id, 1);
  InternalUIRootUIPanel* root = Root();
  if (NewMusicListUIPanel* list = root ? root->Existing<NewMusicListUIPanel>() : nullptr) list->HideButtonClick(false);
  StartupHooks::Current().ShowSongLoading();
  // PlayNext is given no song, so the choice has to be in the store by now. With no run the error
  // is logged, but the list is already closed and the loading view already asked for.
  if (ILevelRun* run = ILevelRun::Current())
    run->PlayNext();
  else
    engine::Log::Error("CellViewRow: no level run to start the song in");
  // Keeps the list's selection in step with the song just started, so that its row shows as
  // selected the next time MusicPlayShow runs.
  cache->selectedMusicItmeID = id;
}

}  // namespace trilane
