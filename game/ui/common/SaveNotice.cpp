/*
 * Keeps one sentence on screen in step with the preference store's save status. Create makes the
 * object and its canvas, and Build binds the box and text that Update writes to. Update polls the
 * store, has TextFor join a headline to its consequence when the status changes, and touches the
 * widgets only when the sentence differs from shown_.
 */
#include "game/ui/common/SaveNotice.h"

#include "game/ui/UILayoutBuilder.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::StoreFault;

namespace {

const char* Headline(StoreFault fault) {
  switch (fault) {
    case StoreFault::DiskFull: return "The disk is full";
    case StoreFault::ReadOnly: return "The save file is read-only";
    case StoreFault::Busy: return "Another program is using the save file";
    // None gets here when nothing is at fault but the session will not be saved; it shares the
    // general wording.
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
  UILayoutBinding binding;
  binding.Bind("noticeBox", noticeBox_).Bind("noticeText", noticeText_);
  UILayoutBuilder::Build("SaveNotice", canvas, binding);
}

std::string SaveNotice::TextFor(const engine::PlayerPrefs::SaveStatus& status) {
  if (status.fault == StoreFault::None && status.willSave) return {};
  std::string text = Headline(status.fault);
  text += ": ";
  // willSave outranks the fault here: Busy with willSave false still has the Busy headline, but
  // ends in the warning that this session will not be saved.
  text += status.willSave ? WhatItMeans(status.fault)
                          : "saved progress could not be read, so this session will not be saved";
  return text + ".";
}

void SaveNotice::Update() {
  engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance();
  const engine::PlayerPrefs::SaveStatus status = prefs ? prefs->Status() : engine::PlayerPrefs::SaveStatus{};
  // The text follows the status, which changes rarely: it is made again only when that does.
  if (statusSeen_ && status.fault == lastStatus_.fault && status.willSave == lastStatus_.willSave) return;
  // lastStatus_ starts as a default status, so without this flag a first status equal to it would
  // pass for one already handled.
  statusSeen_ = true;
  lastStatus_ = status;
  std::string text = TextFor(status);
  // Different statuses can read alike: with willSave false, None and Unopenable give the same
  // sentence. A healthy first status also stops here, so the layout itself must start with the box
  // hidden.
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
