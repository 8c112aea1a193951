#pragma once
// A running engine with one scene and a tween manager, stepped in frames of 0.1 s so that tween
// values land on round numbers. Whatever the tests' callbacks write to is declared before the
// engine, so it outlives the engine's teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/tween/TweenManager.h"

namespace tween {

struct TweenFixture : ::testing::Test {
  TweenFixture() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    logId = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level != engine::LogLevel::Info) warnings.push_back(line);
    });
  }
  ~TweenFixture() override { engine::Log::RemoveListener(logId); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.1);
  }

  std::vector<std::string> log;
  std::vector<std::string> warnings;
  int logId = 0;
  engine::Engine engine{engine::EngineConfig{}};
  TweenManager tweens;
};

}  // namespace tween
