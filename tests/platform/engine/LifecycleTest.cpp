#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace engine {
namespace {

// Writes every hook it receives into a shared journal.
class Recorder : public Behaviour {
 public:
  Recorder(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Awake() override { log_->push_back(tag_ + ".Awake"); }
  void OnEnable() override { log_->push_back(tag_ + ".OnEnable"); }
  void Start() override { log_->push_back(tag_ + ".Start"); }
  void Update() override { log_->push_back(tag_ + ".Update"); }
  void LateUpdate() override { log_->push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { log_->push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { log_->push_back(tag_ + ".OnDestroy"); }

 private:
  std::vector<std::string>* log_;
  std::string tag_;
};

struct EngineFixture : ::testing::Test {
  EngineFixture() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
  }
  std::vector<std::string> log;  // outlives the engine, whose teardown still reports hooks
  Engine engine{EngineConfig{}};
};

using Lifecycle = EngineFixture;

TEST_F(Lifecycle, OrderOfHooksOverFramesAndDestruction) {
  GameObject* go = GameObject::Create("A", nullptr);
  go->AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // at once, on creation
  log.clear();
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
  log.clear();
  GameObject::Destroy(go);
  EXPECT_TRUE(log.empty());  // deferred to the end of the frame
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  log.clear();
  Frames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, SwitchedOffObjectsGetNothingAndWakeWhenSwitchedOn) {
  GameObject* parent = GameObject::Create("P", nullptr);
  GameObject* child = GameObject::Create("C", parent);
  parent->SetActive(false);
  child->AddComponent<Recorder>(&log, "c");
  Frames(2);
  EXPECT_TRUE(log.empty()) << "no Awake for a component under an inactive parent";
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));
  log.clear();
  child->SetActive(false);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
  log.clear();
  // A disabled component on an active object: no Update either.
  child->SetActive(true);
  child->GetComponent<Recorder>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable", "c.OnDisable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Behaviour {
    std::vector<std::string>* log;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      gameObject()->AddComponent<Recorder>(log, "late");
    }
  };
  GameObject* go = GameObject::Create("S", nullptr);
  go->AddComponent<Spawner>()->log = &log;
  Frames(1);  // Spawner.Start+Update adds Recorder: Awake+OnEnable only
  EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, FindByPathAndReparentKeepsWorldPosition) {
  GameObject* root = GameObject::Create("Canvas", nullptr);
  GameObject* panel = GameObject::Create("Panel", root);
  GameObject* button = GameObject::Create("playButton", panel);
  EXPECT_EQ(root->FindChild("Panel/playButton"), button);
  EXPECT_EQ(root->FindChild("Panel/missing"), nullptr);
  EXPECT_EQ(root->FindDescendant("playButton"), button);
  EXPECT_EQ(button->Path(), "Canvas/Panel/playButton");

  root->transform.localPosition = {10, 0, 0};
  panel->transform.localScale = {2, 2, 2};
  button->transform.localPosition = {1, 0, 1};
  EXPECT_EQ(button->transform.position(), (Vector3{12, 0, 2}));
  EXPECT_TRUE(button->SetParent(nullptr, true));
  EXPECT_EQ(button->transform.position(), (Vector3{12, 0, 2}));
  EXPECT_FALSE(root->SetParent(panel, false)) << "an object cannot move under its own child";
}

}  // namespace
}  // namespace engine
