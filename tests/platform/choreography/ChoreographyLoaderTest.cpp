/*
 * Checks how choreography assets in JSON become Choreography objects, and how bad ones are turned
 * down. Text goes in through FromText, or through FromFile for a path on disk; the result is
 * either a choreography or a null pointer with the reason in the error string. Accepted input is
 * checked field by field, including the one flaw that is repaired, events out of order. Refused
 * input is checked by a table of small documents, each paired with a piece of the message it must
 * produce.
 */
#include "platform/choreography/ChoreographyLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/engine/audio/AudioTestSupport.h"

using choreo::ChoreographyLoader;

namespace {

// The four events cover the payload forms: an integer on a one-off, an integer on a span, no
// payload, and a text made of digits. The empty "Beats" list is valid too, and the extra "comment"
// key must not cause a refusal.
const char* kGood = R"({
  "format": 1,
  "name": "Lantern",
  "audioClip": "Assets/_Resources/MusicClip/Lantern.mp3",
  "sampleRate": 44100,
  "tracks": [
    { "eventId": "Notes", "events": [[0, 0, 1], [100, 5000, 16], [6000, 6000], [9000, 9000, "1000"]] },
    { "eventId": "Beats", "events": [] }
  ],
  "comment": "unknown keys are ignored"
})";

TEST(ChoreographyLoader, ReadsEveryField) {
  std::string error;
  auto c = ChoreographyLoader::FromText(kGood, "Lantern.asset", error);
  ASSERT_NE(c, nullptr) << error;
  EXPECT_EQ(c->GetName(), "Lantern");
  EXPECT_EQ(c->GetAudioClipAddress(), "Assets/_Resources/MusicClip/Lantern.mp3");
  EXPECT_EQ(c->GetSampleRate(), 44100);
  ASSERT_EQ(c->GetNumTracks(), 2);
  EXPECT_EQ(c->GetTrackByID("Beats"), c->GetTrackAtIndex(1));
  // There are two tracks, so index 2 is just past the end; the lookup answers with a null pointer.
  EXPECT_EQ(c->GetTrackAtIndex(2), nullptr);
  const auto& events = c->GetTrackAtIndex(0)->GetAllEvents();
  EXPECT_EQ(c->GetTrackAtIndex(0)->GetEventID(), "Notes");
  ASSERT_EQ(events.size(), 4u);
  // Start and end are both 0, and an event whose ends coincide counts as a one-off.
  EXPECT_TRUE(events[0].IsOneOff());
  EXPECT_EQ(events[0].GetIntValue(), 1);
  EXPECT_EQ(events[1].StartSample, 100);
  EXPECT_EQ(events[1].EndSample, 5000);
  EXPECT_EQ(events[1].GetIntValue(), 16);
  // With just two elements the event has neither kind of payload, which differs from having an
  // integer payload of 0.
  EXPECT_FALSE(events[2].HasIntPayload());
  EXPECT_FALSE(events[2].HasTextPayload());
  EXPECT_TRUE(events[3].HasTextPayload());
  EXPECT_EQ(events[3].GetTextValue(), "1000");
  // The payload is the text "1000", and asking for an integer does not parse it: the answer is 0,
  // not 1000.
  EXPECT_EQ(events[3].GetIntValue(), 0);
}

// Wrong order is repaired and logged, not refused. The starts 300, 100, 300, 100 become 100, 100,
// 300, 300, and events with equal starts keep their order in the file: "a" before "b", and 1
// before 2.
TEST(ChoreographyLoader, SortsOutOfOrderEventsStablyAndSaysSo) {
  audiotest::LogCapture log;
  std::string error;
  auto c = ChoreographyLoader::FromText(
      R"({"format":1,"name":"S","audioClip":"a.mp3","sampleRate":48000,
          "tracks":[{"eventId":"Notes","events":[[300,300,1],[100,100,"a"],[300,300,2],[100,200,"b"]]}]})",
      "S.asset", error);
  ASSERT_NE(c, nullptr) << error;
  const auto& e = c->GetTrackAtIndex(0)->GetAllEvents();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].GetTextValue(), "a");
  EXPECT_EQ(e[1].GetTextValue(), "b");
  EXPECT_EQ(e[2].GetIntValue(), 1);
  EXPECT_EQ(e[3].GetIntValue(), 2);
  EXPECT_TRUE(log.Contains("out of start order; sorted"));
}

TEST(ChoreographyLoader, ReadsFilesAndNamesMissingOnes) {
  audiotest::ScratchFolder folder;
  const std::string path = folder.File("Lantern.asset");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // FromFile opens the path.
  std::ofstream(path) << kGood;
  std::string error;
  auto c = ChoreographyLoader::FromFile(path, error);
  ASSERT_NE(c, nullptr) << error;
  EXPECT_EQ(c->GetName(), "Lantern");
  EXPECT_EQ(ChoreographyLoader::FromFile(folder.File("Gone.asset"), error), nullptr);
  EXPECT_NE(error.find("Gone.asset\": the file was not found"), std::string::npos) << error;
}

// Wraps the given tracks text in a header that is valid by itself, so a refusal can come from the
// tracks alone.
std::string Document(const std::string& tracks) {
  return R"({"format":1,"name":"S","audioClip":"a.mp3","sampleRate":44100,"tracks":)" + tracks + "}";
}

// Each bad file is refused with a message that names the asset and says what is wrong where.
TEST(ChoreographyLoader, RefusesMalformedFilesClearly) {
  std::string tooMany = "[";
  // The loop runs up to and including kMaxEvents, which makes one event more than the limit:
  // 200001 for a limit of 200000. The events are valid and in order, so their number is the sole
  // reason to refuse them.
  for (int i = 0; i <= ChoreographyLoader::kMaxEvents; ++i) tooMany += (i ? ",[" : "[") + std::to_string(i) + "," + std::to_string(i) + "]";
  tooMany += "]";
  struct Case {
    std::string text;
    std::string expected;
  };
  // The cases go from the outside in: the JSON itself, the top-level fields, the tracks, then
  // single events and payloads. Values are not converted to fit: a format of "1" or a sample rate
  // of 44100.5 is refused. An end of 3000000000 does not fit a signed 32-bit integer and must be
  // reported with its full value, not wrapped to a negative one. Indices in the messages count
  // from 0, so a bad second event is events[1].
  const Case cases[] = {
      {"", "is not valid JSON"},
      {"{\"format\": 1,", "is not valid JSON"},
      {"<xml/>", "is not valid JSON"},
      {"[1, 2]", "the top level must be an object, found an array"},
      {R"({"name":"S","audioClip":"a","sampleRate":1,"tracks":[]})", "\"format\" is missing"},
      {R"({"format":"1","name":"S","audioClip":"a","sampleRate":1,"tracks":[]})", "\"format\" must be an integer, found a text"},
      {R"({"format":2,"name":"S","audioClip":"a","sampleRate":1,"tracks":[]})", "\"format\" is 2; only format 1"},
      {R"({"format":1,"audioClip":"a","sampleRate":1,"tracks":[]})", "\"name\" is missing"},
      {R"({"format":1,"name":7,"audioClip":"a","sampleRate":1,"tracks":[]})", "\"name\" must be a text, found an integer"},
      {R"({"format":1,"name":"","audioClip":"a","sampleRate":1,"tracks":[]})", "\"name\" is empty"},
      {R"({"format":1,"name":"S","sampleRate":1,"tracks":[]})", "\"audioClip\" is missing"},
      {R"({"format":1,"name":"S","audioClip":"a","tracks":[]})", "\"sampleRate\" is missing"},
      {R"({"format":1,"name":"S","audioClip":"a","sampleRate":44100.5,"tracks":[]})", "\"sampleRate\" must be an integer, found a fractional number"},
      {R"({"format":1,"name":"S","audioClip":"a","sampleRate":0,"tracks":[]})", "\"sampleRate\" is 0; it must be between 1 and"},
      {R"({"format":1,"name":"S","audioClip":"a","sampleRate":44100})", "\"tracks\" is missing"},
      {Document("{}"), "\"tracks\" must be an array, found an object"},
      {Document("[]"), "\"tracks\" is empty"},
      {Document("[3]"), "tracks[0] must be an object, found an integer"},
      {Document(R"([{"events":[]}])"), "tracks[0] has no \"eventId\""},
      {Document(R"([{"eventId":"","events":[]}])"), "tracks[0].eventId must be a non-empty text, found an empty text"},
      {Document(R"([{"eventId":"N"}])"), "tracks[0] has no \"events\""},
      {Document(R"([{"eventId":"N","events":{}}])"), "tracks[0].events must be an array, found an object"},
      {Document(R"([{"eventId":"N","events":[[1,2],5]}])"), "tracks[0].events[1] must be [start, end] or [start, end, payload], found an integer"},
      {Document(R"([{"eventId":"N","events":[[1]]}])"), "tracks[0].events[0] must be [start, end] or [start, end, payload], found an array of 1 elements"},
      {Document(R"([{"eventId":"N","events":[[1,2,3,4]]}])"), "found an array of 4 elements"},
      {Document(R"([{"eventId":"N","events":[["1",2]]}])"), "tracks[0].events[0] start must be an integer, found a text"},
      {Document(R"([{"eventId":"N","events":[[1,2.5]]}])"), "tracks[0].events[0] end must be an integer, found a fractional number"},
      {Document(R"([{"eventId":"N","events":[[-4,2]]}])"), "tracks[0].events[0]: start -4 is negative"},
      {Document(R"([{"eventId":"N","events":[[0,0],[200,100]]}])"), "tracks[0].events[1]: end 100 is before start 200"},
      {Document(R"([{"eventId":"N","events":[[0,3000000000]]}])"), "end is 3000000000, above the largest allowed"},
      {Document(R"([{"eventId":"N","events":[[0,0,null]]}])"), "payload must be an integer or a text, found null"},
      {Document(R"([{"eventId":"N","events":[[0,0,1.5]]}])"), "payload must be an integer or a text, found a fractional number"},
      {Document(R"([{"eventId":"N","events":[[0,0,true]]}])"), "payload must be an integer or a text, found a boolean"},
      {Document(R"([{"eventId":"N","events":[[0,0,[1]]]}])"), "payload must be an integer or a text, found an array"},
      {Document(R"([{"eventId":"N","events":)" + tooMany + "}]"), "events; more than 200000 is refused"},
  };
  for (const Case& c : cases) {
    // The trace is cut to 120 characters because the last case is megabytes long and would swamp
    // the output of a failure.
    SCOPED_TRACE(c.text.substr(0, 120));
    // A fresh string for each case, so a message left by the case before cannot satisfy the checks
    // below.
    std::string error;
    EXPECT_EQ(ChoreographyLoader::FromText(c.text, "Level/S.asset", error), nullptr);
    // The asset name passed to FromText must come back unchanged, folder included, at the head of
    // the message.
    EXPECT_NE(error.find("Choreography \"Level/S.asset\": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
