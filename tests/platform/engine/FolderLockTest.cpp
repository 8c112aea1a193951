#include "platform/engine/core/FolderLock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(FolderLock, OneHolderAtATimeAndTheRefusalNamesIt) {
  test_support::TempFolder folder;
  FolderLock first;
  ASSERT_EQ(first.Acquire(folder.Path(), "game.lock"), FolderLock::Result::Held);

  // A second claim is refused even from the same process: the lock belongs to the claim.
  FolderLock second;
  EXPECT_EQ(second.Acquire(folder.Path(), "game.lock"), FolderLock::Result::HeldByAnother);
  EXPECT_EQ(second.holderPid(), static_cast<long>(getpid()));
  EXPECT_FALSE(second.held());

  first.Release();
  EXPECT_EQ(second.Acquire(folder.Path(), "game.lock"), FolderLock::Result::Held);

  FolderLock nowhere;
  EXPECT_EQ(nowhere.Acquire(folder.File("missing/folder"), "game.lock"), FolderLock::Result::Unavailable);
  EXPECT_NE(nowhere.error().find("game.lock"), std::string::npos);
}

}  // namespace
}  // namespace engine
