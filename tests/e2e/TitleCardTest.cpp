// The boot title card, drawn headless, against the golden picture a person looked at. Software
// drawing is repeatable to the byte on one platform, so any change shows. On a mismatch the test
// writes what it got beside the golden file's name in the build folder, to look at and, if the
// change was meant, to copy over the golden file.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/engine/render/TextureStore.h"
#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

bool DecodeFile(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba) {
  std::string bytes = ReadFile(path);
  std::string error;
  return engine::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w, h, rgba, error);
}

TEST(TitleCard, HeadlessScreenshotEqualsGolden) {
  TempDir data;
  std::string shot = data.Path() + "/title.png";
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T10:00:00", "--until", "frames:120", "--screenshot",
                              "60:" + shot});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  int gw = 0, gh = 0, w = 0, h = 0;
  std::vector<uint8_t> golden, got;
  ASSERT_TRUE(DecodeFile(std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/golden/title_card.png", gw, gh, golden));
  ASSERT_TRUE(DecodeFile(shot, w, h, got)) << run.err;
  ASSERT_EQ(w, gw);
  ASSERT_EQ(h, gh);
  size_t differing = 0;
  for (size_t i = 0; i < got.size(); ++i) differing += got[i] != golden[i];
  if (differing) {
    std::string keep = std::string(TRILANE_BUILD_DIR) + "/title_card.got.png";
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << differing << " bytes differ from the golden title card; got " << keep;
  }
  // The log says the picture was written, and the run stopped where it was told.
  EXPECT_NE(run.err.find("Screenshot of frame 60 written"), std::string::npos);
  EXPECT_NE(run.err.find("Run ended after 120 frames"), std::string::npos);
}

TEST(Program, BadArgumentsAndLogFile) {
  RunResult bad = RunTrilane({"--until", "forever"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--until wants"), std::string::npos) << bad.err;

  TempDir data;
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--until", "frames:3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile(data.Path() + "/trilane.log").find("Run ended after 3 frames"), std::string::npos);
}

}  // namespace
}  // namespace trilane::e2e
