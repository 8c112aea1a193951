/*
 * These tests cover the object pool and the registry that hands out pools by name. Pooled notes
 * and the pool's own callbacks write into one shared journal, so a test can check the order of
 * events as well as the counts. Ids come from a counter that is reset with the journal before each
 * test, which lets a test tell by its id when a note was made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/framework/IObjectOperateListener.h"
#include "game/ui/framework/XBCObjectPool.h"
#include "game/ui/framework/XObjectPool.h"
#include "platform/engine/Log.h"

namespace trilane::test {
namespace {

std::vector<std::string> journal;  // what the pooled objects and the pool's callbacks saw

struct Note : IObjectOperateListener {
  Note() : id(++made) {}
  void OnObjectGet() override { journal.push_back("got " + std::to_string(id)); }
  void OnObjectRecycle() override { journal.push_back("back " + std::to_string(id)); }
  int id;
  static inline int made = 0;
};

struct Plain {
  int value = 7;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    journal.clear();
    Note::made = 0;
  }
  void TearDown() override {
    // The registry is reached through static calls and outlives the fixture, so its pools are
    // dropped here; otherwise "notes" would still hold objects in the next test.
    XBCObjectPool::Clear();
    engine::Log::SetEcho(true);
  }
};

TEST_F(ObjectPoolTest, TwoObjectsStayInReserveAndTheOldestGoesOutFirst) {
  XObjectPool<Note> pool;
  std::vector<std::unique_ptr<Note>> out;
  for (int i = 0; i < 3; ++i) out.push_back(pool.GetObject());  // made 1, 2, 3
  for (auto& n : out) pool.RecycleObject(std::move(n));
  EXPECT_TRUE(pool.HasNext());

  std::unique_ptr<Note> a = pool.GetObject();  // three wait: the oldest comes out
  EXPECT_EQ(a->id, 1);
  EXPECT_FALSE(pool.HasNext());
  std::unique_ptr<Note> b = pool.GetObject();  // two wait: a new one is made
  EXPECT_EQ(b->id, 4);
  // Making note 4 left the reserve alone: 2 and 3 are still waiting, in the order they came back.
  EXPECT_EQ(pool.pool.size(), 2u);
  EXPECT_EQ(pool.pool.front()->id, 2);
}

TEST_F(ObjectPoolTest, TheReserveFollowsMin) {
  XObjectPool<Note> pool;
  pool.RecycleObject(std::make_unique<Note>());  // made 1
  // Two waiting objects are held back by default; with min at 0 even a single one is handed out,
  // so no second note is made and the id is 1.
  pool.min = 0;
  EXPECT_TRUE(pool.HasNext());
  EXPECT_EQ(pool.GetObject()->id, 1);
}

TEST_F(ObjectPoolTest, CallbacksComeBeforeTheObjectHearsAndAnEmptyRecycleIsRefused) {
  XObjectPool<Note> pool;
  pool.SetOnGetEvent([](Note& n) { journal.push_back("pool gives " + std::to_string(n.id)); });
  pool.SetOnRecycleEvent([](Note& n) { journal.push_back("pool takes " + std::to_string(n.id)); });
  std::unique_ptr<Note> n = pool.GetObject();
  pool.RecycleObject(std::move(n));
  pool.RecycleObject(nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"pool gives 1", "got 1", "pool takes 1", "back 1"}));
  EXPECT_EQ(pool.pool.size(), 1u);

  XObjectPool<Plain> plain;  // objects that do not listen
  int gets = 0;
  plain.SetOnGetEvent([&](Plain&) { ++gets; });
  EXPECT_EQ(plain.GetObject()->value, 7);
  EXPECT_EQ(gets, 1);
}

TEST_F(ObjectPoolTest, RegistryKeepsOnePoolPerNameAndTypeForTheWholeRun) {
  XObjectPool<Note>* notes = XBCObjectPool::CreateObjectPool<Note>("notes");
  ASSERT_NE(notes, nullptr);
  // The returned note marks this pool, so the size check below can tell it from a fresh, empty
  // one.
  notes->RecycleObject(std::make_unique<Note>());
  EXPECT_EQ(XBCObjectPool::CreateObjectPool<Note>("notes"), notes);
  EXPECT_EQ(XBCObjectPool::CreateObjectPool<Note>("notes")->pool.size(), 1u);
  EXPECT_NE(XBCObjectPool::CreateObjectPool<Note>("other"), notes);
  // The name already belongs to a pool of another type, so the answer is null and not a second
  // pool.
  EXPECT_EQ(XBCObjectPool::CreateObjectPool<Plain>("notes"), nullptr);
}

}  // namespace
}  // namespace trilane::test
