#include "game/ui/common/LoadUI.h"

#include "game/ui/UILayoutBuilder.h"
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
  if (goLoading) goLoading->transform.localRotationZ += kDegreesPerFrame;
  if (hideIn_ >= 0) {
    hideIn_ -= engine::Time::deltaTime();
    if (hideIn_ < 0) Hide();
  }
}

void LoadUI::Show() {
  hideIn_ = -1;
  gameObject()->SetActive(true);
}

void LoadUI::Hide() {
  hideIn_ = -1;
  gameObject()->SetActive(false);
}

void LoadUI::TimerHide(float time) {
  if (time <= 0) {
    Hide();
    return;
  }
  hideIn_ = time;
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
