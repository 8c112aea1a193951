/*
 * Checks when a Behaviour's hooks are called, how active state spreads through a hierarchy, and
 * how world positions are composed. Recorder components append "tag.Hook" to one shared log, and
 * tests compare the whole log and clear it between steps, so a comparison covers just what
 * happened since the last clear. Some hooks come inside the call that causes them, such as Awake
 * on AddComponent; others, such as Start and Update, need Frames to run.
 */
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
  // Not owned. Recorders in one test share the vector, so their hooks stand in it in the true
  // order of calls.
  std::vector<std::string>* log_;
  std::string tag_;
};

// Loads one empty scene first, so that objects created without a parent have a scene to go into.
struct EngineFixture : ::testing::Test {
  EngineFixture() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
  }
  // These tests count frames rather than seconds; the step is simply a usual frame length.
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
  // Two frames, to show that Start comes in the first one only, while Update and LateUpdate come
  // in both.
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
  log.clear();
  GameObject::Destroy(go);
  EXPECT_TRUE(log.empty());  // deferred to the end of the frame
  // The object still gets its Update and LateUpdate in this frame; OnDisable and OnDestroy follow
  // once these are done.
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
  // The child's own switch is on here; its parent alone keeps the new component asleep.
  child->AddComponent<Recorder>(&log, "c");
  Frames(2);
  EXPECT_TRUE(log.empty()) << "no Awake for a component under an inactive parent";
  // Awake and OnEnable arrive inside this call, before a frame has run; Start waits for the next
  // frame.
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
  // The object coming back on gives OnEnable, with no second Awake, and this call gives OnDisable.
  // Both happen before the frame, so the frame itself adds nothing.
  child->GetComponent<Recorder>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable", "c.OnDisable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  // Adds a Recorder from inside the update pass, once only: without the flag, each frame would add
  // another and the second comparison would fail.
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
  // Setting the pointer after AddComponent is early enough, because Spawner first uses it in
  // Update, which needs a frame.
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
  // FindChild follows a path downward from the object, one name per level, while FindDescendant
  // takes a bare name and looks deeper than the direct children.
  EXPECT_EQ(root->FindChild("Panel/playButton"), button);
  EXPECT_EQ(root->FindChild("Panel/missing"), nullptr);
  EXPECT_EQ(root->FindDescendant("playButton"), button);
  EXPECT_EQ(button->Path(), "Canvas/Panel/playButton");

  root->transform.localPosition = {10, 0, 0};
  panel->transform.localScale = {2, 2, 2};
  button->transform.localPosition = {1, 0, 1};
  // The panel stands at 10,0,0 with scale 2, so the button's local 1,0,1 becomes 10 + 2 × 1 = 12
  // in x and 0 + 2 × 1 = 2 in z.
  EXPECT_EQ(button->transform.position(), (Vector3{12, 0, 2}));
  // The second argument asks for the world position to be kept, so the local position must change
  // from 1,0,1 to make up for the lost parents.
  EXPECT_TRUE(button->SetParent(nullptr, true));
  EXPECT_EQ(button->transform.position(), (Vector3{12, 0, 2}));
  EXPECT_FALSE(root->SetParent(panel, false)) << "an object cannot move under its own child";
}

// Start comes once, on the first frame after a behaviour is made active: one made by another's
// Start waits for the next frame, one destroyed while switched off never starts, and one that
// waited while switched off starts on the frame after it is switched on.
TEST_F(Lifecycle, StartComesOnceForEachBehaviourThatGetsToRun) {
  // Its Start adds a Recorder while the first frame is already handing out Starts, so the new one
  // is woken at once but not started until the frame after.
  struct Maker : Behaviour {
    std::vector<std::string>* log;
    void Start() override { gameObject()->AddComponent<Recorder>(log, "made"); }
  };
  GameObject* a = GameObject::Create("A", nullptr);
  a->AddComponent<Maker>()->log = &log;
  GameObject* off = GameObject::Create("Off", nullptr);
  // Switched off before the component is added, so that the component is not woken on creation;
  // the same goes for "Later" below.
  off->SetActive(false);
  off->AddComponent<Recorder>(&log, "gone");
  GameObject* later = GameObject::Create("Later", nullptr);
  later->SetActive(false);
  later->AddComponent<Recorder>(&log, "later");
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"made.Awake", "made.OnEnable"}));
  log.clear();
  // This recorder was never woken, so it logs neither Awake nor OnDisable, but OnDestroy still
  // comes at the end of the first of the two frames.
  GameObject::Destroy(off);
  later->SetActive(true);
  Frames(2);
  // Creation order: "later" was made before "made".
  EXPECT_EQ(log, (std::vector<std::string>{"later.Awake", "later.OnEnable", "later.Start", "made.Start", "later.Update",
                                           "made.Update", "later.LateUpdate", "made.LateUpdate", "gone.OnDestroy",
                                           "later.Update", "made.Update", "later.LateUpdate", "made.LateUpdate"}));
}

// Whether an object counts as active follows every switch and move of it or of an ancestor,
// including a switch made by a component while it is being enabled.
TEST_F(Lifecycle, ActiveInHierarchyFollowsSwitchesAndMoves) {
  struct SwitchesItselfOff : Behaviour {
    void OnEnable() override { gameObject()->SetActive(false); }
  };
  GameObject* p = GameObject::Create("P", nullptr);
  GameObject* q = GameObject::Create("Q", nullptr);
  GameObject* c = GameObject::Create("C", p);
  // The chain is P, C, G from the top, with Q standing apart. G itself stays switched on until the
  // last part, so its state shows what its ancestors pass down.
  GameObject* g = GameObject::Create("G", c);
  p->SetActive(false);
  EXPECT_FALSE(g->activeInHierarchy());
  EXPECT_FALSE(GameObject::Create("New", c)->activeInHierarchy()) << "made under a switched-off ancestor";
  // Moving C under an active parent is enough to make both C and G active, without any call to
  // SetActive.
  ASSERT_TRUE(c->SetParent(q, false));
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_TRUE(g->activeInHierarchy());
  ASSERT_TRUE(c->SetParent(p, false));
  EXPECT_FALSE(g->activeInHierarchy());
  // C is now off by its own switch, so turning P on must not reach through it to G.
  c->SetActive(false);
  p->SetActive(true);
  EXPECT_FALSE(g->activeInHierarchy()) << "its parent is still off";
  c->SetActive(true);
  EXPECT_TRUE(g->activeInHierarchy());

  g->SetActive(false);
  // The order of these two components matters: this one is enabled first and switches the object
  // off before the recorder's turn comes.
  g->AddComponent<SwitchesItselfOff>();
  g->AddComponent<Recorder>(&log, "g");
  g->SetActive(true);
  EXPECT_FALSE(g->activeInHierarchy());
  // Shows that the recorder's wake-up was dropped and not merely put off to the next frame.
  Frames(1);
  EXPECT_TRUE(log.empty()) << "the object switched itself off before its next component woke";
}

// World values compose down the parents (position = parent's position + parent's scale × local
// position), to the bit, at any depth; SetPosition is the inverse.
TEST_F(Lifecycle, WorldValuesComposeThroughEveryParent) {
  // A short chain and a very deep one must obey the same rule.
  for (int depth : {3, 100}) {
    GameObject* top = GameObject::Create("Top", nullptr);
    top->transform.localPosition = {0.1f, 0.2f, 0.3f};
    top->transform.localScale = {1.1f, 0.9f, 1.3f};
    top->transform.localRotationZ = 0.7f;
    // The expected values are built from the top down with the same float operations the engine is
    // expected to use. The comparison is exact, so another order of additions could differ in the
    // last bits.
    Vector3 pos = top->transform.localPosition, scale = top->transform.localScale;
    float rot = top->transform.localRotationZ;
    GameObject* o = top;
    for (int i = 1; i < depth; ++i) {
      o = GameObject::Create("Level", o);
      // Offsets that differ from level to level make a skipped or swapped parent show in the sum.
      o->transform.localPosition = {0.3f * i, -0.7f, 0.01f * i};
      o->transform.localScale = {i % 2 ? 1.01f : 0.99f, 1.0f, 1.02f};
      o->transform.localRotationZ = 0.3f;
      // Uses the parent's scale, so it must come before the scale is updated. At the first level,
      // x is 0.1 + 1.1 × 0.3 = 0.43. Rotation does not enter into the position.
      pos = pos + Vector3::Scale(scale, o->transform.localPosition);
      scale = Vector3::Scale(scale, o->transform.localScale);
      rot = rot + o->transform.localRotationZ;
    }
    EXPECT_EQ(o->transform.position(), pos) << depth;
    EXPECT_EQ(o->transform.lossyScale(), scale) << depth;
    EXPECT_EQ(o->transform.rotationZ(), rot) << depth;
    const Vector3 target{5, -3, 2};
    o->transform.SetPosition(target);
    const Vector3 back = o->transform.position();
    // The inverse goes through rounding, so coming back within a thousandth is enough here.
    EXPECT_NEAR(back.x, target.x, 1e-3f) << depth;
    EXPECT_NEAR(back.y, target.y, 1e-3f) << depth;
    EXPECT_NEAR(back.z, target.z, 1e-3f) << depth;
    // Destroying the top takes the whole chain with it, so the next depth starts without it.
    GameObject::Destroy(top);
    Frames(1);
  }
}

}  // namespace
}  // namespace engine
