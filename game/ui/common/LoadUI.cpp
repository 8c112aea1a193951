#include "game/ui/common/LoadUI.h"

#include "game/ui/Palette.h"
#include "game/ui/UIFactory.h"
#include "game/ui/framework/XTimer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Image.h"

namespace trilane {

namespace {
constexpr float kDegreesPerFrame = -1.5f;
}

void LoadUI::Build() {
  engine::GameObject* root = gameObject();
  // A light veil so that taps during the wait land on the spinner, not on the panels below.
  UIFactory::AddImage(root, engine::Color::Hex(palette::kInk, 0.35f), 0);
  engine::GameObject* disc = UIFactory::At("goLoadingBack", root, {0.5f, 0.5f}, {0, 0}, {200, 200});
  UIFactory::AddImage(disc, engine::Color::Hex(palette::kPlum, 0.9f), 100)->raycastTarget = false;
  goLoading = UIFactory::Fill("goLoading", disc, 24);
  engine::Image* arc = UIFactory::AddImage(goLoading, engine::Color::Hex(palette::kPink, 1), 76);
  arc->type = engine::Image::Type::Filled;
  arc->fillMethod = engine::Image::FillMethod::Radial360;
  arc->fillOrigin = engine::Image::FillOrigin::Top;
  arc->fillAmount = 0.7f;
  arc->raycastTarget = false;
  engine::GameObject* hole = UIFactory::Fill("goLoadingHole", goLoading, 22);
  UIFactory::AddImage(hole, engine::Color::Hex(palette::kPlum, 1), 54)->raycastTarget = false;
  root->SetActive(false);
}

void LoadUI::Update() {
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
