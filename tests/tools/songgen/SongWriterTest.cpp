/*
 * Writes a made-up song into a temporary folder and reads the results back with independent
 * libraries. The song is built to overshoot after MP3 coding, so the writer has to lower its gain,
 * and the sidecar, the audio and the chart are then checked against the input. A second test
 * points the writer at a content root where no folder can be made and expects an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <unistd.h>

#include "tools/songgen/CoverArt.h"
#include "tools/songgen/SongWriter.h"

namespace {

namespace fs = std::filesystem;
using songgen::SongWriter;

class SongWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        // SetUp clears leftovers but does not create the folder, so the first test also needs the
        // writer to make it.
        dir_ = fs::temp_directory_path() / ("songgen_writer_" + std::to_string(getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Two seconds of a full-scale square wave: the worst case for MP3 overshoot.
    static songgen::ComposedSong HotSong()
    {
        songgen::ComposedSong song;
        song.score.entry.name = "Hot";
        song.score.entry.title = "Hot \"Square\"";
        song.score.entry.artist = "Test";
        song.audio = songgen::StereoBuffer(88200);
        // The sign flips every 50 samples, a 441 Hz square. Lossy coding loses part of its upper
        // harmonics, and the rebuilt wave then ripples above the 0.97 plateau.
        for (std::size_t i = 0; i < song.audio.left.size(); ++i)
            song.audio.left[i] = song.audio.right[i] = (i / 50) % 2 == 0 ? 0.97f : -0.97f;
        // The last event has a text code beside the number 0; the chart must then show the text
        // "1000" and no number, as the expected events below spell out.
        song.chart.events = {{22050, 22050, 1, {}}, {30000, 44100, 16, {}}, {44100, 44100, 16, {}}, {60000, 60000, 0, "1000"}};
        song.cover.assign(static_cast<std::size_t>(songgen::CoverArt::kSize * songgen::CoverArt::kSize * 3), 128);
        return song;
    }

    fs::path dir_;
};

TEST_F(SongWriterTest, WritesAllFilesAndLowersTheLevelWhenTheDecodedMp3WouldClip)
{
    std::string error;
    ASSERT_TRUE(SongWriter(dir_ / "content", dir_ / "side").Write(HotSong(), error)) << error;
    for (const std::string& address : {SongWriter::AudioAddress("Hot"), SongWriter::ChartAddress("Hot"), SongWriter::IconAddress("Hot")})
        EXPECT_TRUE(fs::exists(dir_ / "content" / address)) << address;
    // A file ending in .part would be a write that was not finished or not renamed, so none may
    // remain after success.
    for (const auto& f : fs::recursive_directory_iterator(dir_)) EXPECT_NE(f.path().extension(), ".part") << f.path();

    std::ifstream sideFile(dir_ / "side/Hot.json");
    const nlohmann::json side = nlohmann::json::parse(sideFile, nullptr, false);
    ASSERT_TRUE(side.is_object());
    EXPECT_EQ(side["frames"], 88200);
    // Below 1 proves that the reduction took place; the peak check on the decoded file then proves
    // that it was enough.
    EXPECT_LT(side["gain"].get<double>(), 1.0);

    SF_INFO info{};
    SNDFILE* f = sf_open((dir_ / "content" / SongWriter::AudioAddress("Hot")).string().c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.frames, 88200);
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    // Asking for the full length and getting it back shows that the stream really holds the frames
    // its header states.
    EXPECT_EQ(sf_readf_float(f, all.data(), info.frames), info.frames);
    sf_close(f);
    float peak = 0.0f;
    for (float v : all) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(20.0f * std::log10(peak), SongWriter::kMaxDecodedPeakDb);

    std::ifstream chartFile(dir_ / "content" / SongWriter::ChartAddress("Hot"));
    const nlohmann::json chart = nlohmann::json::parse(chartFile, nullptr, false);
    ASSERT_TRUE(chart.is_object());
    EXPECT_EQ(chart["audioClip"], "Assets/_Resources/MusicClip/Hot.mp3");
    // Compared as parsed JSON, so spacing does not matter, but the order of events and the type of
    // each code do.
    const nlohmann::json expected = nlohmann::json::parse(R"([[22050,22050,1],[30000,44100,16],[44100,44100,16],[60000,60000,"1000"]])");
    EXPECT_EQ(chart["tracks"][0]["events"], expected);
}

TEST_F(SongWriterTest, ReportsAnUnwritableContentRoot)
{
    fs::create_directories(dir_);
    std::ofstream(dir_ / "file") << "not a folder";
    std::string error;
    // The content root is an ordinary file, so no folder can be created beneath it and Write must
    // return false with a reason.
    EXPECT_FALSE(SongWriter(dir_ / "file", fs::path()).Write(HotSong(), error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
