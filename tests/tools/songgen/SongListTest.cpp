/*
 * Exercises SongList from JSON text to typed entries. A small valid list is built in memory, and
 * one test reads each field back while another damages it in a single place per case and expects a
 * refusal that names the fault. The last test loads the real list from the source tree and checks
 * its ranges and variety, so editing that content can make it fail.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TestPaths.h"
#include "tools/songgen/SongList.h"

namespace {

using nlohmann::json;
using songgen::SongList;

json ValidSong(const std::string& name, bool guide)
{
    return {{"name", name}, {"title", "A Title"}, {"artist", "Someone"}, {"bpm", 120}, {"key", "F#"},
            {"mode", "dorian"}, {"mood", "dreamy"},
            {"instruments", {{"drums", "lofi"}, {"groove", "shuffle"}, {"lead", "whistle"}, {"bass", "fm"}, {"chords", "arp"}}},
            {"swing", 0.25}, {"difficulty", 3}, {"length", 95.5}, {"seed", 9007199254740993LL}, {"guide", guide}};
}

// The smallest list these tests treat as valid: two songs with different names, exactly one of
// them the guide. The cases below mostly damage songs[1], which leaves the guide intact.
json ValidList() { return {{"format", 1}, {"songs", {ValidSong("Guide", true), ValidSong("Other_2", false)}}}; }

TEST(SongList, ReadsEveryFieldOfASong)
{
    SongList list;
    std::string error;
    ASSERT_TRUE(list.Parse(ValidList().dump(), error)) << error;
    ASSERT_EQ(list.Songs().size(), 2u);
    const songgen::SongEntry& s = list.Songs()[1];
    EXPECT_EQ(s.name, "Other_2");
    EXPECT_EQ(s.title, "A Title");
    EXPECT_EQ(s.artist, "Someone");
    EXPECT_DOUBLE_EQ(s.bpm, 120.0);
    // Roots count semitones up from C, so F# is 6.
    EXPECT_EQ(s.keyRoot, 6);
    EXPECT_EQ(s.mode, songgen::Mode::Dorian);
    EXPECT_EQ(s.mood, songgen::Mood::Dreamy);
    EXPECT_EQ(s.drums, songgen::DrumKit::Lofi);
    EXPECT_EQ(s.groove, songgen::Groove::Shuffle);
    EXPECT_EQ(s.lead, songgen::LeadVoice::Whistle);
    EXPECT_EQ(s.bass, songgen::BassVoice::Fm);
    EXPECT_EQ(s.chords, songgen::ChordVoice::Arp);
    EXPECT_DOUBLE_EQ(s.swing, 0.25);
    EXPECT_EQ(s.difficulty, 3);
    EXPECT_DOUBLE_EQ(s.lengthSeconds, 95.5);
    // This seed is 2^53 + 1, which a double cannot hold. Parsing it through floating point would
    // give 9007199254740992 and fail here.
    EXPECT_EQ(s.seed, 9007199254740993ULL);
    EXPECT_FALSE(s.guide);
    ASSERT_NE(list.Guide(), nullptr);
    EXPECT_EQ(list.Guide()->name, "Guide");
    // Compares addresses: Find points at the entry inside the list's own storage, not at a copy,
    // so the pointer must not outlive the list.
    EXPECT_EQ(list.Find("Other_2"), &list.Songs()[1]);
    EXPECT_EQ(list.Find("Nobody"), nullptr);
}

TEST(SongList, RefusesMalformedListsNamingTheFault)
{
    struct Case {
        const char* what;
        std::string text;
        const char* mentions;
    };
    // Starts from a fresh valid list each time, so a case holds just the fault it introduces and
    // the refusal can be traced to that change.
    auto with = [](auto change) {
        json j = ValidList();
        change(j);
        return j.dump();
    };
    // The last column is a piece of text the error must contain. Where it is a quoted field name,
    // the message has to point at that field; "found 0" and "found 2" require the number of
    // guides.
    const std::vector<Case> cases = {
        {"not JSON", "{\"format\": 1, \"songs\": [", "not valid JSON"},
        {"no format", with([](json& j) { j.erase("format"); }), "format"},
        {"no songs", with([](json& j) { j["songs"] = json::array(); }), "songs"},
        {"song not an object", with([](json& j) { j["songs"][1] = 5; }), "songs[1]"},
        {"missing bpm", with([](json& j) { j["songs"][1].erase("bpm"); }), "\"bpm\" is missing"},
        {"bpm too fast", with([](json& j) { j["songs"][1]["bpm"] = 400; }), "\"bpm\""},
        {"bpm as text", with([](json& j) { j["songs"][1]["bpm"] = "fast"; }), "\"bpm\""},
        {"name with a space", with([](json& j) { j["songs"][1]["name"] = "Neon Drift"; }), "\"name\""},
        {"name repeated", with([](json& j) { j["songs"][1]["name"] = "Guide"; }), "repeats"},
        {"empty title", with([](json& j) { j["songs"][1]["title"] = ""; }), "\"title\""},
        {"unknown key", with([](json& j) { j["songs"][1]["key"] = "H"; }), "\"key\""},
        {"unknown mode", with([](json& j) { j["songs"][1]["mode"] = "locrian"; }), "\"mode\""},
        {"unknown lead", with([](json& j) { j["songs"][1]["instruments"]["lead"] = "kazoo"; }), "\"lead\""},
        {"no instruments", with([](json& j) { j["songs"][1].erase("instruments"); }), "\"instruments\""},
        {"difficulty zero", with([](json& j) { j["songs"][1]["difficulty"] = 0; }), "\"difficulty\""},
        {"fractional difficulty", with([](json& j) { j["songs"][1]["difficulty"] = 2.5; }), "\"difficulty\""},
        {"negative seed", with([](json& j) { j["songs"][1]["seed"] = -3; }), "\"seed\""},
        {"swing too wide", with([](json& j) { j["songs"][1]["swing"] = 0.9; }), "\"swing\""},
        {"guide not a flag", with([](json& j) { j["songs"][1]["guide"] = "yes"; }), "\"guide\""},
        {"no guide", with([](json& j) { j["songs"][0]["guide"] = false; }), "found 0"},
        {"two guides", with([](json& j) { j["songs"][1]["guide"] = true; }), "found 2"},
    };
    for (const Case& c : cases) {
        SongList list;
        std::string error;
        EXPECT_FALSE(list.Parse(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
        // In most cases songs[0] is still valid, so this also shows that a refused list does not
        // keep the entries read before the fault.
        EXPECT_TRUE(list.Songs().empty()) << c.what;
    }
    SongList list;
    std::string error;
    // A file that cannot be read must be refused with its path in the message, so that the caller
    // can tell which file was meant.
    EXPECT_FALSE(list.Load("/nonexistent/songs.json", error));
    EXPECT_NE(error.find("/nonexistent/songs.json"), std::string::npos);
}

TEST(SongList, ShippedListHasAGentleGuideAndVariedSongs)
{
    SongList list;
    std::string error;
    ASSERT_TRUE(list.Load(std::string(TRILANE_SOURCE_DIR) + "/content/songs.json", error)) << error;
    const songgen::SongEntry* guide = list.Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_GE(guide->lengthSeconds, 40.0);
    EXPECT_LE(guide->lengthSeconds, 50.0);
    // A key is the pair of root and mode, so A major and A minor count as two different keys.
    std::set<std::pair<int, int>> keys;
    std::set<int> moods, leads, grooves, difficulties;
    int others = 0;
    for (const songgen::SongEntry& s : list.Songs()) {
        // The guide has its own length range above and would fail the 60 second minimum, so it is
        // left out of the ranges and the variety counts.
        if (s.guide) continue;
        ++others;
        EXPECT_GE(s.lengthSeconds, 60.0) << s.name;
        EXPECT_LE(s.lengthSeconds, 150.0) << s.name;
        EXPECT_GE(s.bpm, 85.0) << s.name;
        EXPECT_LE(s.bpm, 175.0) << s.name;
        keys.insert({s.keyRoot, static_cast<int>(s.mode)});
        moods.insert(static_cast<int>(s.mood));
        leads.insert(static_cast<int>(s.lead));
        grooves.insert(static_cast<int>(s.groove));
        // Sets drop repeats, so the sizes checked below are numbers of distinct values, however
        // many songs share one.
        difficulties.insert(s.difficulty);
    }
    EXPECT_GE(others, 14);
    EXPECT_GE(keys.size(), 12u);
    EXPECT_GE(moods.size(), 6u);
    EXPECT_GE(leads.size(), 5u);
    EXPECT_GE(grooves.size(), 4u);
    // Exact, unlike the minimums above: the songs other than the guide must use five different
    // difficulties, no fewer and no more.
    EXPECT_EQ(difficulties.size(), 5u);
}

}  // namespace
