// Checks the songs the build generated (the `songs` target) under TRILANE_BUILD_DIR/content,
// decoding them with libsndfile the way the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <stb_image.h>

#include "tests/support/TestPaths.h"
#include "tests/tools/songgen/OnsetDetector.h"
#include "tools/songgen/SongComposer.h"
#include "tools/songgen/SongList.h"
#include "tools/songgen/SongWriter.h"

namespace songgen {
// Test names and failure messages show a song by its name.
void PrintTo(const SongEntry& entry, std::ostream* os) { *os << entry.name; }
}  // namespace songgen

namespace {

using nlohmann::json;
using songgen::SongEntry;

std::string SourcePath(const std::string& path) { return std::string(TRILANE_SOURCE_DIR) + "/" + path; }
std::string BuildPath(const std::string& path) { return std::string(TRILANE_BUILD_DIR) + "/" + path; }
std::string ContentPath(const std::string& address) { return BuildPath("content/" + address); }

// Runs while gtest gathers the parameters, outside any test body, so a list that fails to load
// becomes an empty vector instead of a failure here. The GeneratedGuide tests load the same file
// and show the error text.
std::vector<SongEntry> ShippedSongs()
{
    songgen::SongList list;
    std::string error;
    if (!list.Load(SourcePath("content/songs.json"), error)) return {};
    return list.Songs();
}

// A path that cannot be opened gives an empty string. The JSON readers below parse with exceptions
// off, so that text becomes a discarded value, for which is_object() is false.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::int64_t frames = 0;  // as the header says
    std::vector<float> mono;  // (left + right) / 2 of every frame read
    float peak = 0.0f;        // largest absolute sample of either channel
};

// A file that does not open gives a Decoded with rate 0 and no samples, so a test must check one
// of those before it uses the audio.
Decoded Decode(const std::string& path)
{
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return d;
    d.rate = info.samplerate;
    d.channels = info.channels;
    d.frames = info.frames;
    // sf_readf_float counts frames, not values: 4096 stereo frames need room for 8192 interleaved
    // floats.
    std::vector<float> chunk(static_cast<std::size_t>(4096 * std::max(1, info.channels)));
    sf_count_t got = 0;
    while ((got = sf_readf_float(f, chunk.data(), 4096)) > 0)
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < info.channels; ++c) {
                const float v = chunk[static_cast<std::size_t>(i * info.channels + c)];
                sum += v;
                // Taken per channel before the mix to mono, where opposite samples cancel: left
                // 0.9 and right -0.9 give mono 0 but a peak of 0.9.
                d.peak = std::max(d.peak, std::fabs(v));
            }
            d.mono.push_back(sum / static_cast<float>(info.channels));
        }
    sf_close(f);
    return d;
}

struct ChartFile {
    json root;
    std::vector<json> events;
};

ChartFile ReadChart(const std::string& name)
{
    ChartFile c;
    c.root = json::parse(ReadText(ContentPath(songgen::SongWriter::ChartAddress(name))), nullptr, false);
    // Events come from the first track alone. Text that does not parse, or a root without a filled
    // track array, leaves events empty, so the tests assert on the root or on a count.
    if (c.root.is_object() && c.root.contains("tracks") && c.root["tracks"].is_array() && !c.root["tracks"].empty())
        for (const json& e : c.root["tracks"][0]["events"]) c.events.push_back(e);
    return c;
}

bool IsCode(const json& e, int code) { return e.size() == 3 && e[2].is_number_integer() && e[2] == code; }
// The end mark carries the text "1000" where other events carry an integer, so the type test has
// to come before the comparison of values.
bool IsEndMark(const json& e) { return e.size() == 3 && e[2].is_string() && e[2] == "1000"; }
// Code 88 and the end mark are not notes, which keeps them out of the gap and hold checks.
bool IsNote(const json& e) { return IsCode(e, 1) || IsCode(e, 8) || IsCode(e, 16) || IsCode(e, 32); }
std::int64_t StartOf(const json& e) { return e[0].get<std::int64_t>(); }
std::int64_t EndOf(const json& e) { return e[1].get<std::int64_t>(); }

class GeneratedSong : public ::testing::TestWithParam<SongEntry> {};

TEST_P(GeneratedSong, DecodesToExactlyThePcmThatWasEncoded)
{
    const SongEntry& entry = GetParam();
    const json side = json::parse(ReadText(BuildPath("songgen/" + entry.name + ".json")), nullptr, false);
    ASSERT_TRUE(side.is_object()) << "missing sidecar for " << entry.name;
    const Decoded d = Decode(ContentPath(songgen::SongWriter::AudioAddress(entry.name)));
    ASSERT_EQ(d.rate, 44100);
    ASSERT_EQ(d.channels, 2);
    // The header's count and the number of frames really read are checked separately, because a
    // header can promise more than the stream yields.
    EXPECT_EQ(d.frames, side["frames"].get<std::int64_t>());
    EXPECT_EQ(static_cast<std::int64_t>(d.mono.size()), side["frames"].get<std::int64_t>());
    // Decibels relative to full scale: a peak of 1.0 is 0 dB and a peak of 0.5 is about -6 dB.
    EXPECT_LE(20.0 * std::log10(d.peak), songgen::SongWriter::kMaxDecodedPeakDb) << entry.name << " comes too close to clipping";
    // A gain of 0.7 is a cut of about 3.1 dB.
    EXPECT_GT(side["gain"].get<double>(), 0.7) << entry.name << " needed much more headroom than the master left";

    ASSERT_GE(side["excerpts"].size(), 2u);
    for (const json& ex : side["excerpts"]) {
        const std::int64_t start = ex["start"];
        std::vector<double> ref;
        // The sidecar keeps the excerpt on a 16-bit scale; dividing by 32767 brings it to the -1
        // to 1 range of the decoded floats.
        for (const json& v : ex["mono"]) ref.push_back(v.get<double>() / 32767.0);
        // Correlate first differences: they weigh the attacks, not a sustained bass whose
        // period would give equal peaks at other lags.
        const std::int64_t reach = 1500;
        // Starts below any possible sum, so the first lag is always taken. Ties keep the earlier
        // lag: a silent excerpt sums to 0 everywhere, leaves bestLag at -1500 and fails the check.
        double best = -1e300;
        std::int64_t bestLag = 0;
        for (std::int64_t lag = -reach; lag <= reach; ++lag) {
            double sum = 0.0;
            for (std::size_t i = 1; i < ref.size(); ++i) {
                // A positive lag means the decoded audio is late. The search reaches 1500 samples,
                // about 34 ms, so a shift by one whole 1152-sample MP3 frame would still be found
                // and reported.
                const std::int64_t at = start + static_cast<std::int64_t>(i) + lag;
                // The lower bound is 1, not 0, because the difference also reads the sample
                // before. Positions outside the decoded audio add nothing to the sum.
                if (at >= 1 && at < static_cast<std::int64_t>(d.mono.size()))
                    sum += (ref[i] - ref[i - 1]) * (d.mono[static_cast<std::size_t>(at)] - d.mono[static_cast<std::size_t>(at - 1)]);
            }
            if (sum > best) {
                best = sum;
                bestLag = lag;
            }
        }
        EXPECT_EQ(bestLag, 0) << entry.name << " excerpt at " << start;
        // Lossy coding changes the waveform, but it must stay the same signal.
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (std::size_t i = 0; i < ref.size(); ++i) {
            const double got = d.mono[static_cast<std::size_t>(start) + i];
            xy += ref[i] * got;
            xx += ref[i] * ref[i];
            yy += got * got;
        }
        // This is the normalised correlation at lag 0, so overall level does not matter: the same
        // wave at 0.7 of its height still scores 1. The tiny term avoids a division by zero on
        // silence, which then scores 0 and fails.
        EXPECT_GT(xy / std::sqrt(xx * yy + 1e-30), 0.9) << entry.name << ": the decoded excerpt at " << start << " is not the PCM";
    }
}

TEST_P(GeneratedSong, ChartIsWellFormedAndPlayable)
{
    const SongEntry& entry = GetParam();
    const ChartFile chart = ReadChart(entry.name);
    ASSERT_TRUE(chart.root.is_object());
    EXPECT_EQ(chart.root["format"], 1);
    EXPECT_EQ(chart.root["name"], entry.name);
    EXPECT_EQ(chart.root["audioClip"], songgen::SongWriter::AudioAddress(entry.name));
    EXPECT_EQ(chart.root["sampleRate"], 44100);
    EXPECT_EQ(chart.root["tracks"][0]["eventId"], "Notes");
    const json side = json::parse(ReadText(BuildPath("songgen/" + entry.name + ".json")), nullptr, false);
    ASSERT_TRUE(side.is_object());
    const std::int64_t frames = side["frames"];

    std::map<int, int> codes;
    int endMarks = 0;
    std::int64_t previous = 0, lastNoteEnd = 0, endMark = -1;
    for (const json& e : chart.events) {
        // Fatal checks, because StartOf and EndOf below would throw on an event of another shape
        // or type.
        ASSERT_TRUE(e.is_array() && e.size() == 3) << e.dump();
        ASSERT_TRUE(e[0].is_number_integer() && e[1].is_number_integer()) << e.dump();
        // Equal starts are allowed. The matching of holds further down relies on this order, since
        // a head must be met before its end piece.
        EXPECT_GE(StartOf(e), previous) << "events out of order at " << e.dump();
        EXPECT_GE(EndOf(e), StartOf(e)) << e.dump();
        EXPECT_GE(StartOf(e), 0);
        EXPECT_LE(EndOf(e), frames) << "event past the clip's end: " << e.dump();
        previous = StartOf(e);
        if (IsEndMark(e)) {
            ++endMarks;
            endMark = StartOf(e);
            // Leaves before the integer check, which the mark's text code would fail.
            continue;
        }
        ASSERT_TRUE(e[2].is_number_integer()) << e.dump();
        ++codes[e[2].get<int>()];
        if (IsNote(e)) lastNoteEnd = std::max(lastNoteEnd, EndOf(e));
    }
    // Reading codes[code] inserts an absent code with count 0, so after this loop the map holds at
    // least these five keys. A size other than 5 then means that the chart used some further code.
    for (int code : {1, 8, 16, 32, 88}) EXPECT_GT(codes[code], 0) << entry.name << " has no event of code " << code;
    EXPECT_EQ(codes.size(), 5u) << "unexpected codes in " << entry.name;
    EXPECT_GE(codes[88], 2);
    EXPECT_LE(codes[88], 4);
    ASSERT_EQ(endMarks, 1);
    // Strictly later: a mark on the very sample where the last note ends is refused.
    EXPECT_GT(endMark, lastNoteEnd) << "the end mark must follow the last note";
    EXPECT_LT(endMark, frames);

    // Hold pieces: every head (start < end) has an end piece of its code at its end, and every
    // end piece closes a head.
    std::multiset<std::pair<std::int64_t, int>> openEnds;
    for (const json& e : chart.events) {
        if (!(IsCode(e, 16) || IsCode(e, 32))) continue;
        const int code = e[2];
        // Length tells a head from an end piece. The head (30000, 44100, 16) stores {44100, 16};
        // the end piece (44100, 44100, 16) then finds and removes it.
        if (EndOf(e) > StartOf(e)) {
            openEnds.insert({EndOf(e), code});
        } else {
            auto it = openEnds.find({StartOf(e), code});
            EXPECT_NE(it, openEnds.end()) << "end piece without a hold: " << e.dump();
            // Erasing by iterator removes a single entry. Erasing by value would also drop a
            // second hold with the same end and code, and its own end piece would then look like a
            // stray.
            if (it != openEnds.end()) openEnds.erase(it);
        }
    }
    EXPECT_TRUE(openEnds.empty()) << openEnds.size() << " holds without an end piece in " << entry.name;

    // Playable gaps between note points (taps, hold heads, hold ends), and nothing inside a hold.
    const double beat = 44100.0 * 60.0 / entry.bpm;
    // The larger of 120 ms and an eighth of a beat. At 120 bpm the beat is 22050 samples and its
    // eighth 2756.25, so the 5292 samples of 120 ms decide; the beat takes over below 62.5 bpm.
    const auto minGap = static_cast<std::int64_t>(std::ceil(std::max(0.12 * 44100.0, beat / 8.0)));
    std::vector<std::int64_t> points;
    std::vector<std::pair<std::int64_t, std::int64_t>> holds;
    for (const json& e : chart.events) {
        if (!IsNote(e)) continue;
        // Hold ends need no extra push: their end pieces are notes with equal start and end, so
        // their start is the hold's end.
        points.push_back(StartOf(e));
        if (EndOf(e) > StartOf(e)) holds.push_back({StartOf(e), EndOf(e)});
    }
    std::sort(points.begin(), points.end());
    // Notes on the same sample count as one point; otherwise their distance of 0 would fail the
    // gap check.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_GE(points[i] - points[i - 1], minGap) << entry.name << ": notes at " << points[i - 1] << " and " << points[i];
    // Strict on both sides, so a hold's own head and end piece on its borders do not count as
    // inside.
    for (const auto& [s, e] : holds)
        for (std::int64_t p : points) EXPECT_FALSE(p > s && p < e) << entry.name << ": a note at " << p << " inside a hold";
}

TEST_P(GeneratedSong, TapsLandOnAudibleOnsets)
{
    const SongEntry& entry = GetParam();
    const Decoded d = Decode(ContentPath(songgen::SongWriter::AudioAddress(entry.name)));
    ASSERT_FALSE(d.mono.empty());
    const std::vector<std::int64_t> onsets = songgen_test::OnsetDetector().Detect(d.mono);
    const ChartFile chart = ReadChart(entry.name);
    // Integer division gives 661 samples, just under 15 ms.
    const std::int64_t tolerance = 44100 * 15 / 1000;
    int taps = 0, found = 0;
    std::vector<std::int64_t> missed;
    for (const json& e : chart.events) {
        if (!IsCode(e, 1)) continue;
        ++taps;
        const std::int64_t t = StartOf(e);
        // Finds the earliest onset that is not too early, then tests whether it is also not too
        // late. A tap at 22050 accepts onsets from 21389 to 22711. The search needs ascending
        // onsets, the order in which Detect returns them.
        auto it = std::lower_bound(onsets.begin(), onsets.end(), t - tolerance);
        if (it != onsets.end() && *it <= t + tolerance) ++found;
        else missed.push_back(t);
    }
    ASSERT_GT(taps, 0);
    std::ostringstream list;
    for (std::size_t i = 0; i < std::min<std::size_t>(missed.size(), 12); ++i) list << missed[i] << " ";
    // The required count is rounded up: with 11 taps, 9.9 becomes 10, so one miss is tolerated.
    EXPECT_GE(found, static_cast<int>(std::ceil(0.9 * taps)))
        << entry.name << ": " << found << " of " << taps << " taps have an onset within 15 ms; missed e.g. " << list.str();
}

TEST_P(GeneratedSong, CoverIsASquarePictureWithContent)
{
    const SongEntry& entry = GetParam();
    int w = 0, h = 0, n = 0;
    // The last argument asks stb_image for three channels whatever the file holds, which is why
    // the loop below counts w * h * 3 bytes. The file's own channel count goes to n.
    unsigned char* pixels = stbi_load(ContentPath(songgen::SongWriter::IconAddress(entry.name)).c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    double sum = 0.0, squares = 0.0;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
    for (std::size_t i = 0; i < count; ++i) {
        sum += pixels[i];
        squares += static_cast<double>(pixels[i]) * pixels[i];
    }
    stbi_image_free(pixels);
    const double mean = sum / static_cast<double>(count);
    // Standard deviation over all bytes, as the root of the mean square minus the squared mean. A
    // cover of plain 128 gives 16384 - 16384 = 0, while half 0 and half 255 gives 127.5.
    EXPECT_GT(std::sqrt(squares / static_cast<double>(count) - mean * mean), 12.0) << "the cover is nearly flat";
}

// The song name becomes part of the test name unchanged, so it must be unique and hold nothing but
// letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Shipped, GeneratedSong, ::testing::ValuesIn(ShippedSongs()),
                         [](const ::testing::TestParamInfo<SongEntry>& info) { return info.param.name; });

TEST(GeneratedGuide, StaysAtMostOneAndAHalfNotesPerSecond)
{
    songgen::SongList list;
    std::string error;
    ASSERT_TRUE(list.Load(SourcePath("content/songs.json"), error)) << error;
    const SongEntry* guide = list.Guide();
    ASSERT_NE(guide, nullptr);
    const ChartFile chart = ReadChart(guide->name);
    const json side = json::parse(ReadText(BuildPath("songgen/" + guide->name + ".json")), nullptr, false);
    ASSERT_TRUE(side.is_object());
    // Every head counts, and a double counts twice.
    int notes = 0;
    // Codes 8 and 32 are the doubles. End pieces have equal start and end and are not counted, so
    // a hold counts once, at its head.
    for (const json& e : chart.events) {
        if (IsCode(e, 1) || (IsCode(e, 16) && EndOf(e) > StartOf(e))) notes += 1;
        if (IsCode(e, 8) || (IsCode(e, 32) && EndOf(e) > StartOf(e))) notes += 2;
    }
    const double seconds = side["frames"].get<double>() / 44100.0;
    // For a guide of 45 seconds this allows 67 notes, about 1.49 per second; 68 would be about
    // 1.51.
    EXPECT_LE(notes / seconds, 1.5);
    EXPECT_GE(seconds, 40.0);
    EXPECT_LE(seconds, 50.0);
}

TEST(GeneratedGuide, ComposingAgainGivesTheSameAudioAndChart)
{
    songgen::SongList list;
    std::string error;
    ASSERT_TRUE(list.Load(SourcePath("content/songs.json"), error)) << error;
    const SongEntry* guide = list.Guide();
    ASSERT_NE(guide, nullptr);
    const songgen::ComposedSong song = songgen::SongComposer().Compose(*guide);
    const json side = json::parse(ReadText(BuildPath("songgen/" + guide->name + ".json")), nullptr, false);
    ASSERT_TRUE(side.is_object());
    std::ostringstream hash;
    // The stored gain goes into the hash, so the fresh composition is compared at the level
    // recorded in the sidecar. The text must match too: lower-case hex without prefix or leading
    // zeros.
    hash << std::hex << songgen::SongComposer::PcmHash(song.audio, side["gain"].get<float>());
    EXPECT_EQ(hash.str(), side["pcmHash"].get<std::string>());
    // Compared as text, not as parsed JSON, so key order and spacing have to be repeatable as
    // well.
    EXPECT_EQ(songgen::SongWriter::ChartText(song), ReadText(ContentPath(songgen::SongWriter::ChartAddress(guide->name))));
}

}  // namespace
