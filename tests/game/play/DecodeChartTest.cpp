#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/play/RhythmGameController.h"
#include "platform/engine/Log.h"

namespace trilane {
namespace {

// A mono 16-bit WAV of `frames` silent frames at 8 kHz; `claimedFrames` is the data size
// written in the header (to make a file that claims more than it holds).
std::vector<std::uint8_t> Wav(int frames, int claimedFrames) {
  // WAV integers are little-endian, so the low byte goes first.
  auto put32 = [](std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [](std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  std::vector<std::uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size excludes its own tag and size field: the other 36 header bytes plus two bytes
  // per claimed frame.
  put32(b, 36 + claimedFrames * 2);
  tag("WAVE");
  tag("fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, 8000);
  put32(b, 16000);
  put16(b, 2);
  put16(b, 16);
  tag("data");
  put32(b, claimedFrames * 2);
  // Only the real frames are appended, so Wav(4000, 8000) claims 16000 data bytes but holds 8000.
  b.resize(b.size() + static_cast<size_t>(frames) * 2, 0);
  return b;
}

const char* kChart = R"({"format": 1, "name": "Song", "audioClip": "Assets/_Resources/MusicClip/Song.mp3",
  "sampleRate": 8000, "tracks": [{"eventId": "Notes", "events": [[100, 100, 1], [4000, 4000, "1000"]]}]})";

catalog::LoadedFile File(const std::string& text, bool clipReadable, std::vector<std::uint8_t> clip) {
  catalog::LoadedFile file;
  file.address = "Assets/_Resources/Level/Song.asset";
  file.bytes.assign(text.begin(), text.end());
  // Captured by value because the reader outlives this call's parameters.
  file.readAddress = [clipReadable, clip](const std::string&, std::vector<std::uint8_t>& bytes, catalog::LoadError& error) {
    if (!clipReadable) {
      error.message = "no such address";
      return false;
    }
    bytes = clip;
    return true;
  };
  return file;
}

TEST(DecodeChart, BadSongFilesAreRefusedWithAReasonAndAGoodOneCarriesItsClip) {
  engine::Log::SetEcho(false);
  struct Case {
    const char* what;
    catalog::LoadedFile file;
    bool ok;
    const char* reason;
  };
  // 80 characters end inside the audioClip string, before its closing quote, leaving invalid JSON.
  std::string truncatedChart = std::string(kChart).substr(0, 80);
  Case cases[] = {
      {"a cut chart", File(truncatedChart, true, Wav(8000, 8000)), false, "Song.asset"},
      {"no clip", File(kChart, false, {}), false, "audio clip"},
      {"a clip that is no audio", File(kChart, true, std::vector<std::uint8_t>(200, 7)), false, "audio clip"},
      {"a clip with no frames", File(kChart, true, Wav(0, 0)), false, "audio clip"},
      {"a clip cut short", File(kChart, true, Wav(4000, 8000)), true, ""},
      {"a whole song", File(kChart, true, Wav(8000, 8000)), true, ""},
  };
  for (Case& c : cases) {
    std::string error;
    auto chart = RhythmGameController::DecodeChart(c.file, error);
    EXPECT_EQ(chart != nullptr, c.ok) << c.what << ": " << error;
    if (c.ok && chart) {
      // Stops here on a null clip, which the next line would dereference.
      ASSERT_NE(chart->GetAudioClip(), nullptr) << c.what;
      EXPECT_GT(chart->GetAudioClip()->samples(), 0) << c.what;
    } else {
      // An unexpected refusal also lands here; its empty reason matches any text, so the check
      // above reports it.
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
  }
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace trilane
