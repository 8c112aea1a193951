/*
 * Checks that a pool hands out copies built from a template, takes them back for reuse and forgets
 * those destroyed elsewhere, and that a registry routes calls to pools by name or by object. The
 * fixture's template numbers its copies and puts a recording listener on the root and on an
 * inactive child, so the tests can tell reuse from building and see the order of notifications.
 * Objects are really removed only when the engine runs a frame, so tests that destroy copies run
 * one before checking hierarchies or totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/pool/ObjectPool.h"
#include "platform/pool/PoolListener.h"
#include "platform/pool/PoolRegistry.h"
#include "platform/pool/PooledObject.h"

namespace pool {
namespace {

using engine::GameObject;
using engine::Vector3;

// A pooled behaviour that records what it hears and whether its object was active then.
class Note : public engine::Behaviour, public PoolListener {
 public:
  // The list is borrowed and must outlive this component, which still writes to it in OnDestroy.
  explicit Note(std::vector<std::string>* log) : log_(log) {}
  void OnSpawned() override { log_->push_back(gameObject()->name + (gameObject()->activeSelf() ? " spawned on" : " spawned off")); }
  void OnDespawned() override {
    log_->push_back(gameObject()->name + (gameObject()->activeSelf() ? " despawned on" : " despawned off"));
  }
  void OnDestroy() override { log_->push_back(gameObject()->name + " destroyed"); }

 private:
  std::vector<std::string>* log_;
};

struct Pools : ::testing::Test {
  Pools() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    logId = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      // Keeps every line that is not Info, so errors count as warnings in these tests.
      if (level != engine::LogLevel::Info) warnings.push_back(line);
    });
    lanes = GameObject::Create("Lanes", nullptr);
    holder = GameObject::Create("NotePool", nullptr);
  }
  // The listener captures this fixture, so it must be removed before the fixture's members go.
  ~Pools() override { engine::Log::RemoveListener(logId); }

  // A note template: root at local (0, 0, 5) with scale 2, a listener on the root and on a child
  // that the template builds switched off.
  engine::TemplateFactory NoteTemplate() {
    // The factory captures the fixture, whose counter names the copies: the first call makes Note1
    // with Glow1. built therefore tells how many copies were ever made.
    return [this](GameObject* parent) {
      ++built;
      GameObject* root = GameObject::Create("Note" + std::to_string(built), parent);
      root->transform.localPosition = {0, 0, 5};
      root->transform.localScale = {2, 2, 2};
      root->AddComponent<Note>(&log);
      GameObject* glow = GameObject::Create("Glow" + std::to_string(built), root);
      glow->AddComponent<Note>(&log);
      glow->SetActive(false);
      return root;
    };
  }

  // Declared before the engine and so destroyed after it: an OnDestroy call made while the engine
  // shuts down still has a list to write to.
  std::vector<std::string> log;
  std::vector<std::string> warnings;
  int built = 0;
  int logId = 0;
  engine::Engine engine{engine::EngineConfig{}};
  GameObject* lanes = nullptr;
  GameObject* holder = nullptr;
};

TEST_F(Pools, SpawnBuildsWhenEmptyAndReusesTheSameCopyOnceDespawned) {
  ObjectPool notes("Note", NoteTemplate(), holder);
  GameObject* a = notes.Spawn(lanes);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), lanes);
  EXPECT_TRUE(a->activeInHierarchy());
  // The copy is already active when its listeners are told, and a listener on a switched-off child
  // is told as well.
  EXPECT_EQ(log, (std::vector<std::string>{"Note1 spawned on", "Glow1 spawned off"}));
  GameObject* b = notes.Spawn(lanes);  // nothing put away: a second copy
  EXPECT_NE(a, b);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(notes.spawnedCount(), 2);
  EXPECT_EQ(notes.availableCount(), 0);

  a->transform.localPosition = {1, 0, -3};  // moved and shrunk while in play
  a->transform.localScale = {0.5f, 0.5f, 0.5f};
  log.clear();
  EXPECT_TRUE(notes.Despawn(a));
  // Listeners are told before the copy is switched off, the mirror of the order on spawning.
  EXPECT_EQ(log, (std::vector<std::string>{"Note1 despawned on", "Glow1 despawned off"}));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), holder);
  EXPECT_EQ(notes.spawnedCount(), 1);
  EXPECT_EQ(notes.availableCount(), 1);

  GameObject* again = notes.Spawn(lanes);
  EXPECT_EQ(again, a);
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->parent(), lanes);
  EXPECT_EQ(again->transform.localPosition, (Vector3{0, 0, 5}));  // as built
  EXPECT_EQ(again->transform.localScale, (Vector3{2, 2, 2}));
  EXPECT_TRUE(notes.Owns(again));
  EXPECT_EQ(ObjectPool::PoolOf(again), &notes);
}

TEST_F(Pools, DespawnAllThenSpawnReusesEveryCopy) {
  ObjectPool notes("Note", NoteTemplate(), nullptr);
  std::vector<GameObject*> out;
  for (int i = 0; i < 4; ++i) out.push_back(notes.Spawn(lanes));
  EXPECT_EQ(notes.DespawnAll(), 4);
  EXPECT_EQ(notes.spawnedCount(), 0);
  EXPECT_EQ(notes.availableCount(), 4);
  for (GameObject* o : out) {
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->parent(), lanes);  // no holder: put away where they were
  }
  // Copies return in the order they were put away, which shows that DespawnAll keeps the order of
  // spawning.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(notes.Spawn(lanes), out[static_cast<size_t>(i)]);  // oldest first
  EXPECT_EQ(built, 4);
  EXPECT_EQ(notes.DespawnAll(), 4);
  EXPECT_EQ(notes.DespawnAll(), 0);
}

TEST_F(Pools, ClearDestroysEveryCopyAndStartsOver) {
  ObjectPool notes("Note", NoteTemplate(), holder);
  GameObject* out = notes.Spawn(lanes);
  notes.Despawn(notes.Spawn(lanes));
  // Prewarm fills up to a number of waiting copies and counts those already there. One is out and
  // one waits, so 3 needs two more, and built goes from 2 to 4.
  ASSERT_TRUE(notes.Prewarm(3));
  EXPECT_EQ(built, 4);
  EXPECT_EQ(notes.Clear(), 4);
  EXPECT_EQ(notes.totalCount(), 0);
  // The copy counts as destroyed at once, but its OnDestroy runs in the frame below.
  EXPECT_TRUE(out->isDestroyed());
  log.clear();
  engine.RunFrame(0.1);
  // Counts the roots only; the Glow children log their own destruction.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.starts_with("Note"); }), 4);
  EXPECT_EQ(holder->childCount(), 0);
  EXPECT_EQ(lanes->childCount(), 0);
  GameObject* fresh = notes.Spawn(lanes);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(built, 5);
}

TEST_F(Pools, RepeatedOrForeignDespawnsAreLoggedAndIgnored) {
  // Stops the log's echo during the expected warnings; the fixture's listener still receives them.
  engine::Log::SetEcho(false);
  ObjectPool notes("Note", NoteTemplate(), holder);
  ObjectPool others("Other", NoteTemplate(), nullptr);
  GameObject* a = notes.Spawn(lanes);
  GameObject* foreign = others.Spawn(lanes);
  GameObject* plain = GameObject::Create("Plain", lanes);
  ASSERT_TRUE(notes.Despawn(a));
  log.clear();
  // Each of the four refused calls below must add exactly one warning: already put away, another
  // pool's copy, an object from no pool, and null.
  const size_t before = warnings.size();
  EXPECT_FALSE(notes.Despawn(a));
  EXPECT_FALSE(notes.Despawn(foreign));
  EXPECT_FALSE(notes.Despawn(plain));
  EXPECT_FALSE(notes.Despawn(nullptr));
  EXPECT_EQ(warnings.size(), before + 4);
  EXPECT_TRUE(log.empty());  // no listener heard anything
  EXPECT_TRUE(foreign->activeSelf());
  EXPECT_EQ(notes.availableCount(), 1);
  EXPECT_EQ(others.spawnedCount(), 1);
  // The second put-away did not queue the copy twice: two spawns give two different objects.
  GameObject* first = notes.Spawn(lanes);
  GameObject* second = notes.Spawn(lanes);
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
  engine::Log::SetEcho(true);
}

TEST_F(Pools, CopiesDestroyedElsewhereAreForgotten) {
  engine::Log::SetEcho(false);
  // Held by pointer so that the pool can be destroyed partway through, while one of its copies is
  // still in play.
  auto notes = std::make_unique<ObjectPool>("Note", NoteTemplate(), holder);
  GameObject* a = notes->Spawn(lanes);
  GameObject* b = notes->Spawn(lanes);
  notes->Despawn(b);
  GameObject::Destroy(a);
  // Refused before any frame has run: a copy marked for destruction must not join the waiting
  // ones, or a later spawn could hand it out.
  EXPECT_FALSE(notes->Despawn(a));  // being destroyed
  GameObject::Destroy(holder);      // takes the put-away copy b with it
  engine.RunFrame(0.1);
  EXPECT_EQ(notes->totalCount(), 0);
  EXPECT_EQ(notes->holder(), nullptr);
  GameObject* c = notes->Spawn(lanes);  // builds anew; put away with no holder now
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(notes->Despawn(c));
  EXPECT_EQ(c->parent(), lanes);

  // The pool may go first: its copies stay, and no longer belong to any pool.
  GameObject* d = notes->Spawn(lanes);
  notes.reset();
  EXPECT_EQ(ObjectPool::PoolOf(d), nullptr);
  EXPECT_TRUE(d->activeSelf());
  GameObject::Destroy(d);
  engine.RunFrame(0.1);
  engine::Log::SetEcho(true);
}

TEST_F(Pools, TemplateNamesAndTheRegistry) {
  engine::Log::SetEcho(false);
  engine.templates().Register("Notes/Tap", NoteTemplate());
  PoolRegistry poolDic;
  ObjectPool& taps = poolDic.GetOrCreate("Notes/Tap", holder);
  // The name alone picks the pool: the second call returns the existing one and its different
  // holder does not matter.
  EXPECT_EQ(&poolDic.GetOrCreate("Notes/Tap", nullptr), &taps);
  ObjectPool& holds = poolDic.GetOrCreate("hold", NoteTemplate(), nullptr);
  EXPECT_EQ(poolDic.poolCount(), 2);

  GameObject* tap = poolDic.Spawn("Notes/Tap", lanes);
  GameObject* hold = holds.Spawn(lanes);
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(taps.Owns(tap));
  EXPECT_TRUE(poolDic.Despawn(tap));  // back to the pool that made it
  EXPECT_EQ(taps.availableCount(), 1);
  // Puts the tap copy back in play, so that DespawnAll has one copy in each of the two pools to
  // collect.
  poolDic.Spawn("Notes/Tap", lanes);
  EXPECT_EQ(poolDic.DespawnAll(), 2);
  EXPECT_FALSE(hold->activeSelf());

  ObjectPool stray("stray", NoteTemplate(), nullptr);
  const size_t before = warnings.size();
  EXPECT_FALSE(poolDic.Despawn(stray.Spawn(lanes)));  // made by a pool outside the registry
  EXPECT_EQ(poolDic.Spawn("missing", lanes), nullptr);
  // A pool can be made for a template name that was never registered; Spawn then returns null.
  ObjectPool unknown("Notes/Unknown", nullptr);
  EXPECT_EQ(unknown.Spawn(lanes), nullptr);
  EXPECT_GE(warnings.size(), before + 4);

  // One copy in each registered pool; the stray pool's copy is not included. The pools themselves
  // survive, so taps and holds can still be asked for their totals.
  EXPECT_EQ(poolDic.ClearAll(), 2);
  EXPECT_EQ(taps.totalCount() + holds.totalCount(), 0);
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace pool
