// The store against a process killed with SIGKILL: what a frame committed is there afterwards,
// and a frame is never found half written.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/platform/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

using prefs_test::FixedTime;
using prefs_test::LogCapture;
using prefs_test::TempFolder;

constexpr int kLoopKeys = 64;  // as in PrefsTestChild.cpp

// A running prefs_test_child and the read end of its report pipe.
class Child {
 public:
  Child(const std::string& folder, const std::string& mode) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string writeFd = std::to_string(fds[1]);
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Dies with the test, should the test itself die before killing it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      close(fds[0]);
      execl(PREFS_TEST_CHILD, PREFS_TEST_CHILD, folder.c_str(), writeFd.c_str(), mode.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    readFd_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) KillAndWait(nullptr);
    if (readFd_ >= 0) close(readFd_);
  }

  // Blocks for the next report; 0 when the child exited or closed the pipe instead.
  std::int32_t NextReport() {
    std::int32_t frame = 0;
    return read(readFd_, &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame) ? frame : 0;
  }

  // SIGKILL, reap, and give the last frame the child reported (reports are read to the end;
  // 0 when there were none after those already read). True in killedBySignal when the child
  // was still running when killed.
  std::int32_t KillAndWait(bool* killedBySignal) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (killedBySignal != nullptr) {
      *killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    std::int32_t last = 0;
    for (std::int32_t frame = NextReport(); frame != 0; frame = NextReport()) last = frame;
    return last;
  }

  bool Started() const { return pid_ > 0 && readFd_ >= 0; }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
};

class PrefsKillTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  LogCapture log_;
};

TEST_F(PrefsKillTest, ACommittedFrameSurvivesAndTheNextFrameIsAbsent) {
  Child child(folder_.Path(), "once");
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.NextReport(), 1);
  bool killed = false;
  child.KillAndWait(&killed);
  ASSERT_TRUE(killed);

  PlayerPrefs prefs(folder_.Path(), [] { return FixedTime(); });
  EXPECT_EQ(prefs.GetInt("PlayerGold", 0), 1234);
  EXPECT_EQ(prefs.GetFloat("RhythmLineHeight_", 0.0f), 0.25f);
  EXPECT_EQ(prefs.GetString("PlayerPlayMusicID_", ""), "Guide'; DROP TABLE prefs; --");
  EXPECT_FALSE(prefs.HasKey("Unsaved"));
  EXPECT_EQ(log_.Count(LogLevel::Error, {}), 0);
}

TEST_F(PrefsKillTest, AFrameCutShortByAKillIsAllThereOrAllAbsent) {
  // Kill points spread from inside the first commits to well into the run; the store carries
  // over from one round to the next, as a phone's would.
  const int delaysMs[] = {0, 1, 2, 5, 9, 17, 30};
  for (int delay : delaysMs) {
    SCOPED_TRACE(delay);
    Child child(folder_.Path(), "loop");
    ASSERT_TRUE(child.Started());
    std::int32_t reported = child.NextReport();
    ASSERT_GT(reported, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    bool killed = false;
    reported = std::max(reported, child.KillAndWait(&killed));
    ASSERT_TRUE(killed);

    PlayerPrefs prefs(folder_.Path(), [] { return FixedTime(); });
    std::int32_t frame = prefs.GetInt("k0", -1);
    // Every frame the child reported is there; the one it was committing may be too.
    EXPECT_GE(frame, reported);
    EXPECT_LE(frame, reported + 1);
    for (int k = 0; k < kLoopKeys; ++k) {
      EXPECT_EQ(prefs.GetInt("k" + std::to_string(k), -1), frame) << k;
      std::string s = prefs.GetString("s" + std::to_string(k), "");
      EXPECT_EQ(s.substr(0, s.find('x')), std::to_string(frame)) << k;
    }
    EXPECT_EQ(log_.Count(LogLevel::Error, {}), 0);
  }
}

}  // namespace
}  // namespace engine
