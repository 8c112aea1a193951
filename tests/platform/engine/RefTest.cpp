/*
 * Checks when a Ref stops leading to its object: after Destroy, after its scene is unloaded, and
 * after the engine itself has ended. A Ref is made from a plain pointer; Get returns that pointer
 * while the object lives, IsGone tells when it no longer does, and Bind wraps a callback so that
 * it is skipped from then on. Handles must stay gone even when new objects take the old places.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"

namespace engine {
namespace {

// Overrides no hooks; the counter shows how often a bound callback really ran.
struct Marker : Behaviour {
  int calls = 0;
};

struct RefFixture : ::testing::Test {
  RefFixture() {
    engine.scenes().Register("Boot", 0, nullptr);
    // Registered only; the unload test loads it beside Boot.
    engine.scenes().Register("Level", 1, nullptr);
    engine.scenes().LoadScene("Boot");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
  }
  Engine engine{EngineConfig{}};
};

using RefHandle = RefFixture;

TEST_F(RefHandle, EmptyHandleIsGone) {
  EXPECT_TRUE(Ref<GameObject>().IsGone());
  EXPECT_TRUE(Ref<Marker>(nullptr).IsGone());
}

TEST_F(RefHandle, ObjectAndItsBehavioursAreGoneFromDestroyOn) {
  GameObject* parent = GameObject::Create("Parent", nullptr);
  GameObject* child = GameObject::Create("Child", parent);
  Marker* marker = child->AddComponent<Marker>();
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  Ref<Marker> markerRef(marker);
  EXPECT_EQ(parentRef.Get(), parent);
  EXPECT_EQ(markerRef.Get(), marker);

  // Only the parent is named, but the child and the child's behaviour must go with it at once.
  GameObject::Destroy(parent);
  // Still in memory until the end of the frame, but no late callback may reach it any more.
  EXPECT_TRUE(parentRef.IsGone());
  EXPECT_TRUE(childRef.IsGone());
  EXPECT_TRUE(markerRef.IsGone());
  Frames(1);
  EXPECT_TRUE(parentRef.IsGone());
  EXPECT_TRUE(markerRef.IsGone());
}

TEST_F(RefHandle, DestroyedBehaviourIsGoneWhileItsObjectLives) {
  GameObject* go = GameObject::Create("Holder", nullptr);
  Marker* marker = go->AddComponent<Marker>();
  Ref<Marker> markerRef(marker);
  Ref<GameObject> objectRef(go);
  GameObject::Destroy(marker);
  Frames(1);
  EXPECT_TRUE(markerRef.IsGone());
  EXPECT_EQ(objectRef.Get(), go);
}

TEST_F(RefHandle, SceneUnloadTakesItsObjects) {
  Scene* level = engine.scenes().LoadScene("Level");
  ASSERT_NE(level, nullptr);
  // Created through the scene itself, so the panel belongs to Level and goes when Level is
  // unloaded.
  GameObject* panel = level->CreateObject("Panel");
  Ref<Marker> markerRef(panel->AddComponent<Marker>());
  GameObject* keeper = GameObject::Create("Keeper", nullptr);  // in the boot scene, which stays
  Ref<GameObject> keeperRef(keeper);

  auto op = engine.scenes().UnloadSceneAsync(level);
  ASSERT_NE(op, nullptr);
  // Unloading finishes over some frames; the cap of 30 turns a stuck unload into a failed check
  // rather than an endless loop.
  for (int i = 0; i < 30 && !op->isDone(); ++i) Frames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(markerRef.IsGone());
  EXPECT_EQ(keeperRef.Get(), keeper);
}

TEST_F(RefHandle, ReusedSlotIsNotTakenForTheOldObject) {
  // Freed objects hand their slots (and often their memory) to the next ones made.
  std::vector<Ref<Marker>> old;
  for (int i = 0; i < 8; ++i) old.emplace_back(GameObject::Create("Old", nullptr)->AddComponent<Marker>());
  // All eight go in the same frame, so the next eight can take over their slots.
  for (Ref<Marker>& r : old) GameObject::Destroy(r.Get()->gameObject());
  Frames(1);
  std::vector<Ref<Marker>> fresh;
  for (int i = 0; i < 8; ++i) fresh.emplace_back(GameObject::Create("New", nullptr)->AddComponent<Marker>());
  for (const Ref<Marker>& r : old) EXPECT_TRUE(r.IsGone());
  for (const Ref<Marker>& r : fresh) EXPECT_FALSE(r.IsGone());
}

TEST_F(RefHandle, BoundCallbackRunsOnlyWhileItsObjectLives) {
  Marker* marker = GameObject::Create("Panel", nullptr)->AddComponent<Marker>();
  std::function<void()> late = Ref<Marker>(marker).Bind([](Marker& m) { ++m.calls; });
  late();
  EXPECT_EQ(marker->calls, 1);
  GameObject::Destroy(marker->gameObject());
  Frames(1);
  // The counter cannot be read after this, so the check is that the call returns without touching
  // the marker.
  late();  // the marker is freed: reaching it would be a use after free (the sanitizer build sees it)
}

TEST(RefAfterEngine, HandleOutlivesTheEngineThatMadeItsObject) {
  // Declared outside the block so that it outlives the engine.
  Ref<GameObject> ref;
  {
    Engine engine{EngineConfig{}};
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    ref = Ref<GameObject>(GameObject::Create("Root", nullptr));
    EXPECT_FALSE(ref.IsGone());
  }
  EXPECT_TRUE(ref.IsGone());
  Engine next{EngineConfig{}};
  next.scenes().Register("Boot", 0, nullptr);
  next.scenes().LoadScene("Boot");
  // A new engine's object may land where the old one was, and the old handle must not accept it.
  GameObject::Create("Another", nullptr);
  EXPECT_TRUE(ref.IsGone());
}

}  // namespace
}  // namespace engine
