// The generated charts as the game's own choreography reader sees them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/choreography/ChoreographyLoader.h"
#include "tests/support/TestPaths.h"
#include "tools/songgen/SongList.h"
#include "tools/songgen/SongWriter.h"

namespace {

TEST(GameReadsCharts, EveryGeneratedChartLoadsWithItsHoldPiecesPaired)
{
    songgen::SongList list;
    std::string error;
    ASSERT_TRUE(list.Load(std::string(TRILANE_SOURCE_DIR) + "/content/songs.json", error)) << error;
    for (const songgen::SongEntry& entry : list.Songs()) {
        const std::string path = std::string(TRILANE_BUILD_DIR) + "/content/" + songgen::SongWriter::ChartAddress(entry.name);
        std::string why;
        const auto chart = choreo::ChoreographyLoader::FromFile(path, why);
        ASSERT_NE(chart, nullptr) << why;
        EXPECT_EQ(chart->GetName(), entry.name);
        EXPECT_EQ(chart->GetAudioClipAddress(), songgen::SongWriter::AudioAddress(entry.name));
        EXPECT_EQ(chart->GetSampleRate(), 44100);
        const choreo::ChoreographyTrack* track = chart->GetTrackAtIndex(0);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->GetEventID(), "Notes");

        // Pieces the way the lanes classify them: a hold event with a length is a first piece, one
        // without is an end piece; every first piece needs its end piece at its end.
        std::multiset<std::pair<int, int>> open;
        int endMarks = 0;
        for (const choreo::ChoreoEvent& e : track->GetAllEvents()) {
            if (e.GetTextValue() == "1000") ++endMarks;
            const int code = e.GetIntValue();
            if (code != 16 && code != 32) continue;
            if (!e.IsOneOff()) {
                open.insert({e.EndSample, code});
            } else {
                const auto it = open.find({e.StartSample, code});
                ASSERT_NE(it, open.end()) << entry.name << ": end piece at " << e.StartSample << " closes no hold";
                open.erase(it);
            }
        }
        EXPECT_TRUE(open.empty()) << entry.name;
        EXPECT_EQ(endMarks, 1) << entry.name;
    }
}

}  // namespace
