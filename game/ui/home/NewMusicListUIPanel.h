#pragma once
// The song list (panel slot 11): four pages of songs (recommended, activities, hot, new) under a
// tab row, each a scrolling list of song rows (CellViewRow) served by MultipleCellTypes. The
// home screen opens it; a row's play button and the close button close it. Opening always
// shows the recommended page; the activities tab carries a red point while a locked activity
// song waits.
#include <array>

#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace trilane {

class MultipleCellTypes;

class NewMusicListUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  void Build();

  void Show();
  // Closes the list; `isStartUI` (the close button) brings the home screen's banner back.
  void HideButtonClick(bool isStartUI);
  void UIToggleRootDataUpdate(int index);
  int UIToggleIndex() const { return uIToggleIndex; }

  engine::Button* hideButton = nullptr;
  std::array<engine::Button*, 4> tabs{};
  engine::GameObject* goRedPoint = nullptr;
  engine::GameObject* songScroller = nullptr;
  MultipleCellTypes* multipleCellTypes = nullptr;
  int uIToggleIndex = 0;

 private:
  void ShowTab(int index);
};

}  // namespace trilane
