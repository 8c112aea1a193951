// The notice that tells the player their progress is not being saved: it comes with a fault of
// the store and goes once the store saves again.
#include <sqlite3.h>

#include "game/ui/common/SaveNotice.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIQueries.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

class SaveNoticeTest : public UITest {
 protected:
  // A frame as the program runs it (the host commits the store at its end).
  void Frame() { Frames(1, 1.0 / 60); }
  bool NoticeOnScreen(SaveNotice* notice) {
    engine::GameObject* text = notice->gameObject()->FindChild("saveNoticeRoot/noticeBox/noticeText");
    return text && engine::IsVisibleOnScreen(text) && text->GetComponent<engine::Text>()->text == notice->shown();
  }
};

TEST_F(SaveNoticeTest, ShowsWhileAnotherProgramKeepsTheStoreLockedAndGoesWhenItSavesAgain) {
  SaveNotice* notice = SaveNotice::Create(*engine_->scenes().activeScene());
  prefs_->SetInt("PlayerGold", 1);
  Frame();
  EXPECT_EQ(notice->shown(), "");
  EXPECT_FALSE(NoticeOnScreen(notice));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(prefs_->Path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs_->SetInt("PlayerGold", 2);
  // A lock let go within a second is not worth a word.
  Frame();
  Frame();
  EXPECT_EQ(notice->shown(), "");
  for (int i = 0; i < engine::PlayerPrefs::kBusyFramesBeforeNotice; ++i) Frame();
  Frame();
  EXPECT_EQ(notice->shown(), "Another program is using the save file: progress will be saved once it lets go.");
  EXPECT_TRUE(NoticeOnScreen(notice));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  Frame();
  Frame();
  EXPECT_EQ(notice->shown(), "");
  EXPECT_FALSE(NoticeOnScreen(notice));
  EXPECT_FALSE(prefs_->HasUncommittedWrites());
}

}  // namespace
}  // namespace trilane::test
