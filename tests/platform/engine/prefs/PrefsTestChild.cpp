// A game process in miniature for the kill tests: it opens the store in a folder, commits
// frames, reports each committed frame on a pipe, and waits to be killed.
//   prefs_test_child <folder> <pipe-fd> once   frame 1 (every type) committed and reported, then
//                                             frame 2 written but never committed
//   prefs_test_child <folder> <pipe-fd> loop   frames 1, 2, 3, ... committed one after another,
//                                             each setting every key of the frame to its number
// A report is the frame number as 4 raw bytes, written after CommitFrame returned true.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace {

constexpr int kLoopKeys = 64;

bool Report(int fd, std::int32_t frame) {
  return write(fd, &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
}

[[noreturn]] void WaitForKill() {
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  std::string folder = argv[1];
  int fd = std::atoi(argv[2]);
  std::string mode = argv[3];
  engine::Log::SetEcho(false);
  engine::PlayerPrefs prefs(folder, [] { return engine::DateTime{}; });
  if (!prefs.IsPersistent()) return 65;

  if (mode == "once") {
    prefs.SetInt("PlayerGold", 1234);
    prefs.SetFloat("RhythmLineHeight_", 0.25f);
    prefs.SetString("PlayerPlayMusicID_", "Guide'; DROP TABLE prefs; --");
    if (!prefs.CommitFrame() || !Report(fd, 1)) return 66;
    prefs.SetInt("PlayerGold", 9999);
    prefs.SetString("Unsaved", "frame two");
    WaitForKill();
  }
  if (mode == "loop") {
    // Long strings make one frame span many pages, so a kill often lands inside a commit.
    std::string filler(1500, 'x');
    for (std::int32_t frame = 1;; ++frame) {
      for (int k = 0; k < kLoopKeys; ++k) {
        prefs.SetInt("k" + std::to_string(k), frame);
        prefs.SetString("s" + std::to_string(k), std::to_string(frame) + filler);
      }
      if (!prefs.CommitFrame() || !Report(fd, frame)) return 66;
    }
  }
  return 64;
}
