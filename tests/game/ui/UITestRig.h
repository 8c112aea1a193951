#pragma once
// A level scene with the panel root for one UI test: the game's host (an engine with a fixed
// clock, the tween manager, the preference store in a temporary folder, committed at the end of
// each frame as the program does), the UI templates, and a "UIRoot" object under which the root
// is made as the level runner makes it. The save store is optional.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameHost.h"
#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UITemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/TempFolder.h"

namespace trilane::test {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    host_ = std::make_unique<GameHost>(engine::EngineConfig{540, 960, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    engine_ = &host_->engine();
    tweens_ = &host_->tweens();
    prefs_ = &host_->OpenPrefs(folder_.File("data"));
    engine_->scenes().Register("Level", 1, [](engine::Scene& s) { s.CreateObject("UIRoot")->tag = "UIRoot"; });
    engine_->scenes().LoadScene("Level");
    RegisterUITemplates(*engine_);
  }

  void TearDown() override {
    host_.reset();
    engine::Log::SetEcho(true);
  }

  GameCacheData* MakeStore() {
    return engine::GameObject::Create("GameCacheData", nullptr)->AddComponent<GameCacheData>();
  }

  InternalUIRootUIPanel* MakeRoot() {
    engine::GameObject* uiRoot = engine_->scenes().activeScene()->FindRoot("UIRoot");
    engine::GameObject* copy = engine_->templates().Instantiate("UI/Internal_UIRoot", uiRoot);
    InternalUIRootUIPanel* root = copy ? copy->GetComponent<InternalUIRootUIPanel>() : nullptr;
    if (root) root->Init(nullptr);
    return root;
  }

  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
  }

  test_support::TempFolder folder_;
  std::unique_ptr<GameHost> host_;
  engine::Engine* engine_ = nullptr;
  engine::PlayerPrefs* prefs_ = nullptr;
  tween::TweenManager* tweens_ = nullptr;
};

}  // namespace trilane::test
