#pragma once
// The song list (panel slot 11): four pages of songs (recommended, activities, hot, new) under a
// tab row, each a scrolling list of song rows (CellViewRow) served by MultipleCellTypes. The
// home screen opens it; a row's play button and the close button close it. Opening always
// shows the recommended page; the activities tab carries a red point while a locked activity
// song waits.
//
// The list owns the preview (SongPreview): a row's preview button loops that song through the
// list's own source, which the sound wave follows while the list is open; closing the list
// stops the preview and puts the wave away.
#include <array>
#include <memory>
#include <string>

#include "game/ui/UIPanel.h"
#include "game/ui/common/SongPreview.h"
#include "game/ui/common/SoundWavePicture.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace trilane {

class CellViewRow;
class MultipleCellTypes;

class NewMusicListUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  void Build();
  void OnDestroy() override;
  // While another panel lies over the list, the sound wave (which draws over the list's layer)
  // is put away with it, and it comes back when that panel goes. The previewed row's picture of
  // the wave is refreshed here.
  void Update() override;

  void Show();
  // Closes the list; `isStartUI` (the close button) brings the home screen's banner back.
  void HideButtonClick(bool isStartUI);
  void UIToggleRootDataUpdate(int index);
  int UIToggleIndex() const { return uIToggleIndex; }
  // Previews song `id` (a musicPath) for the row that asked; the loading indicator of whichever
  // row shows that song goes off once it sounds.
  void PlayMusicAudioSource(const std::string& id, CellViewRow* cellViewRow);
  // Brings every row's preview look up to date with the song chosen for preview.
  void DataItemUpDate();
  SongPreview& preview() { return preview_; }
  // The picture the previewed row shows: the wave as it stands this frame, flat while the wave
  // follows no preview of this list.
  std::shared_ptr<const SoundWavePicture> PlayMusicRawImagePosShow() const { return texture2D; }

  engine::Button* hideButton = nullptr;
  std::array<engine::Button*, 4> tabs{};
  engine::GameObject* goRedPoint = nullptr;
  engine::GameObject* songScroller = nullptr;
  MultipleCellTypes* multipleCellTypes = nullptr;
  int uIToggleIndex = 0;
  std::shared_ptr<SoundWavePicture> texture2D = std::make_shared<SoundWavePicture>();

 private:
  void ShowTab(int index);

  bool CoveredByAnotherPanel() const;

  SongPreview preview_;
  bool waveShown_ = false;  // the wave follows this list's preview, between Show and closing
};

}  // namespace trilane
