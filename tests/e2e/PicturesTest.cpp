// The pictures as a player's install may hold them: all there, some missing or damaged, or the
// list gone. The game draws shapes where pictures are missing, says so once per picture, and
// plays exactly as it does with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

RunResult AutoplayFirstSong(const std::string& content) {
  TempDir data;
  return RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--content", content, "--until", "result"});
}

TEST(Pictures, MissingOrDamagedPicturesAreOneLineEachAndPlayIsUnchanged) {
  const std::string built = std::string(TRILANE_BUILD_DIR) + "/content";
  RunResult whole = AutoplayFirstSong(built);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_EQ(Count(whole.err, "Picture"), 0u) << whole.err;
  const std::string result = ResultLine(whole.out).at("score");

  struct Case {
    const char* what;
    void (*damage)(const std::string& content);
    std::vector<std::string> lines;  // each expected exactly once
  };
  const Case cases[] = {
      {"a picture gone and one unreadable",
       [](const std::string& c) {
         fs::remove(c + "/art/ui/coin.png");
         std::ofstream(c + "/art/play/note.png", std::ios::trunc) << "not a picture";
       },
       {"Picture ui/coin: ", "Picture play/note: "}},
      {"the list of pictures gone", [](const std::string& c) { fs::remove(c + "/art/pictures.json"); },
       {"Pictures: "}},
  };
  for (const Case& c : cases) {
    TempDir content;
    fs::copy(built, content.Path(), fs::copy_options::recursive);
    c.damage(content.Path());
    RunResult run = AutoplayFirstSong(content.Path());
    ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
    EXPECT_EQ(ResultLine(run.out).at("score"), result) << c.what;
    EXPECT_EQ(ResultLine(run.out), ResultLine(whole.out)) << c.what;
    size_t expected = 0;
    for (const std::string& line : c.lines) {
      EXPECT_EQ(Count(run.err, line), 1u) << c.what << ": " << line << "\n" << run.err;
      ++expected;
    }
    EXPECT_EQ(Count(run.err, "Picture"), expected) << c.what << "\n" << run.err;
  }
}

}  // namespace
}  // namespace trilane::e2e
