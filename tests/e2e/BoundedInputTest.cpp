// Inputs too large for their kind, met by the real program: an input script that never ends, and
// a song pack with oversized files beside the built-in songs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

TEST(BoundedInputs, AnInputScriptThatNeverEndsStopsTheRunWithAMessage) {
  TempDir data;
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--input", "/dev/zero", "--until", "seconds:3"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("/dev/zero goes on past 64 MiB, the limit for an input script"), std::string::npos) << run.err;
}

// A pack that updates the installed content with an oversized chart and audio clip for the guide
// song: those two files are left out of the pack, and the built-in song plays to its end.
TEST(BoundedInputs, APackWithOversizedFilesLeavesTheBuiltInSongPlayable) {
  TempDir data;
  const std::filesystem::path pack = std::filesystem::path(data.Path()) / "packs" / "oversized";
  const std::string chart = "Assets/_Resources/Level/FirstSteps.asset";
  const std::string clip = "Assets/_Resources/MusicClip/FirstSteps.mp3";
  for (const auto& [address, bytes] : {std::pair{chart, (32ull << 20) + 1}, std::pair{clip, (256ull << 20) + 1}}) {
    std::filesystem::create_directories((pack / address).parent_path());
    std::ofstream(pack / address).put('{');
    std::filesystem::resize_file(pack / address, bytes);  // sparse: no room taken on disk
  }
  std::ofstream(pack / "catalog.json") << R"({"catalog": "builtin", "version": 2, "addresses": [")" << chart
                                       << R"(", ")" << clip << R"("]})";
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto r = ResultLine(run.out);
  EXPECT_EQ(r["song"], "FirstSteps") << run.out;
  EXPECT_EQ(r["success"], "true") << run.out;
  EXPECT_NE(run.err.find(chart + " is 33554433 bytes, over the 32 MiB limit for a chart"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(clip + " is 268435457 bytes, over the 256 MiB limit for an audio file"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace trilane::e2e
