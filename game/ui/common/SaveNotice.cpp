#include "game/ui/common/SaveNotice.h"

#include "game/ui/Palette.h"
#include "game/ui/UIFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::Color;
using engine::StoreFault;

namespace {

const char* Headline(StoreFault fault) {
  switch (fault) {
    case StoreFault::DiskFull: return "The disk is full";
    case StoreFault::ReadOnly: return "The save file is read-only";
    case StoreFault::Busy: return "Another program is using the save file";
    case StoreFault::None:
    case StoreFault::Unopenable: break;
  }
  return "The save file cannot be opened";
}

const char* WhatItMeans(StoreFault fault) {
  switch (fault) {
    case StoreFault::DiskFull: return "progress cannot be saved until space is freed";
    case StoreFault::ReadOnly: return "progress cannot be saved until it can be written";
    case StoreFault::Busy: return "progress will be saved once it lets go";
    case StoreFault::None:
    case StoreFault::Unopenable: break;
  }
  return "progress will be saved once it can be opened";
}

}  // namespace

SaveNotice* SaveNotice::Create(engine::Scene& scene) {
  engine::GameObject* object = scene.CreateObject("SaveNotice");
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* notice = object->AddComponent<SaveNotice>();
  notice->Build(object);
  return notice;
}

void SaveNotice::Build(engine::GameObject* canvas) {
  engine::GameObject* root = UIFactory::Fill("saveNoticeRoot", canvas, 0);
  // Between the home screen's Play button and its entry row, and in play well below the lanes'
  // judgment line, where no note is still to be hit.
  noticeBox_ = UIFactory::At("noticeBox", root, {0.5f, 0}, {0, 236}, {1000, 110});
  UIFactory::AddImage(noticeBox_, Color::Hex(palette::kPlum, 0.94f), 28)->raycastTarget = false;
  engine::GameObject* stripe = UIFactory::Rect("noticeStripe", noticeBox_, {0, 0}, {0, 1}, {0, 0.5f}, {22, 0},
                                               {10, -48});
  UIFactory::AddImage(stripe, Color::Hex(palette::kGold, 1), 5)->raycastTarget = false;
  engine::GameObject* text = UIFactory::Rect("noticeText", noticeBox_, {0, 0}, {1, 1}, {0.5f, 0.5f}, {12, 0},
                                             {-88, -16});
  noticeText_ = UIFactory::AddText(text, "", 38, Color::Hex(0xffffff, 1), engine::TextAnchor::MiddleCenter,
                                   engine::FontStyle::Bold);
  noticeText_->resizeTextForBestFit = true;
  noticeText_->resizeTextMinSize = 26;
  noticeText_->resizeTextMaxSize = 38;
  noticeBox_->SetActive(false);
}

std::string SaveNotice::TextFor(const engine::PlayerPrefs::SaveStatus& status) {
  if (status.fault == StoreFault::None && status.willSave) return {};
  std::string text = Headline(status.fault);
  text += ": ";
  text += status.willSave ? WhatItMeans(status.fault)
                          : "saved progress could not be read, so this session will not be saved";
  return text + ".";
}

void SaveNotice::Update() {
  engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance();
  const engine::PlayerPrefs::SaveStatus status = prefs ? prefs->Status() : engine::PlayerPrefs::SaveStatus{};
  // The text follows the status, which changes rarely: it is made again only when that does.
  if (statusSeen_ && status.fault == lastStatus_.fault && status.willSave == lastStatus_.willSave) return;
  statusSeen_ = true;
  lastStatus_ = status;
  std::string text = TextFor(status);
  if (text == shown_) return;
  shown_ = text;
  if (noticeText_) noticeText_->text = text;
  if (noticeBox_) noticeBox_->SetActive(!text.empty());
  if (text.empty()) {
    engine::Log::Info("Save notice cleared");
  } else {
    engine::Log::Infof("Save notice shown: {0}", text);
  }
}

}  // namespace trilane
