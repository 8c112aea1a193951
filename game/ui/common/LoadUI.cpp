/*
 * Shows a turning loading picture and hides it at once or after a delay. At most one hide timer is
 * pending: showing, hiding or setting a new delay cancels the old one, so it cannot hide a panel
 * shown again since.
 */
#include "game/ui/common/LoadUI.h"

#include "game/ui/UILayoutBuilder.h"
#include "game/ui/framework/XTimer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Image.h"

namespace trilane {

namespace {
constexpr float kDegreesPerFrame = -1.5f;
}

const UIPanelDescription LoadUI::kDescription = {
    .typeName = "LoadUI",
    .slot = 2,
    .order = 6,
    .templateName = "UI/LoadUI",
    .layout = "LoadUI",
    .layer = UIPanelType::Notification,
};

void LoadUI::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, goLoading);
  BuildLayout(binding);
  gameObject()->SetActive(false);
}

void LoadUI::Update() {
  // A fixed step per update, not per second: 60 updates a second turn it 90 degrees.
  if (goLoading) goLoading->transform.localRotationZ += kDegreesPerFrame;
}

void LoadUI::StopHideTimer() {
  if (hideTimer_ != 0) StopSequence(hideTimer_);
  hideTimer_ = 0;
}

void LoadUI::Show() {
  StopHideTimer();
  gameObject()->SetActive(true);
}

void LoadUI::Hide() {
  StopHideTimer();
  gameObject()->SetActive(false);
}

void LoadUI::TimerHide(float time) {
  if (time <= 0) {
    Hide();
    return;
  }
  StopHideTimer();
  hideTimer_ = XTimer::Timing(*this, engine::TimeMode::Scaled, time, [this] {
    // Cleared before Hide, which would otherwise try to stop the timer whose callback is running.
    hideTimer_ = 0;
    Hide();
  });
}

void LoadUI::ShowHide(bool isShow) {
  if (isShow) {
    gameObject()->SetAsLastSibling();
    Show();
  } else {
    Hide();
  }
}

}  // namespace trilane
