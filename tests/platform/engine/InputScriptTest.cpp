/*
 * Plays scripted input through a real Engine, one frame at a time, and checks the touches and
 * wheel turns that come out or the error that is reported. A script is parsed by LoadText or
 * LoadFile, set going by Start, and then advanced only as frames are run. Touches reach the shared
 * events list through the input's recorder callback, while the wheel is polled after each frame.
 * Paths are resolved against the small scene that the fixture builds, and PixelLocator tells the
 * script where an object stands and whether it shows.
 */
#include "platform/engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/core/GameObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Objects stand at their transform's x, y in screen pixels; inactive ones are hidden.
InputScript::Locator PixelLocator() {
  // Placing never fails here, so a hidden object is told apart by the second callback alone.
  return {[](const GameObject* o, Vector2& c) {
            Vector3 p = o->transform.position();
            c = {p.x, p.y};
            return true;
          },
          [](const GameObject* o) { return o->activeInHierarchy(); }};
}

// Holds a scene with one button in view, StartPanel/Buttons/playButton at 100,200, and one out of
// view, DeathPanel/continueButton at 50,60.
struct Replay : ::testing::Test {
  Replay() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    // Each event becomes text as frame:finger:phase:x,y, such as "2:0:began:100,200", so one
    // string comparison covers timing, order and place.
    engine.input().recorder = [this](int frame, const TouchEvent& e) {
      events.push_back(::engine::Format("{0}:{1}:{2}:{3},{4}", frame, e.finger, TouchPhaseName(e.phase), e.position.x, e.position.y));
    };
    GameObject* panel = GameObject::Create("StartPanel", nullptr);
    // The button sits one level further down than the path "StartPanel/playButton" says; scripts
    // here use both that short path and the full one, and both must find it.
    GameObject* play = GameObject::Create("playButton", GameObject::Create("Buttons", panel));
    play->transform.localPosition = {100, 200, 0};
    GameObject* death = GameObject::Create("DeathPanel", nullptr);
    GameObject::Create("continueButton", death)->transform.localPosition = {50, 60, 0};
    // The button's own switch stays on; it is hidden only through its parent, which is why the
    // locator asks activeInHierarchy.
    death->SetActive(false);
  }
  void Frames(int n) {
    // A tenth of a second per frame turns script seconds into frames easily: time 1.0 falls on
    // frame 10, and a hold of 0.3 s lasts three frames, from 10 to 13.
    for (int i = 0; i < n; ++i) engine.RunFrame(0.1);
  }
  // Declared before the engine so that it is destroyed after it, because the recorder callback
  // held by the engine writes here.
  std::vector<std::string> events;
  Engine engine{EngineConfig{}};
};

TEST_F(Replay, TapsByPathPointAndFirstVisibleInOrder) {
  InputScript script(engine, PixelLocator());
  std::string error;
  // The same key takes a path, a point or a list of paths: two numbers are a place, and strings
  // are candidates tried in order. The line starting with # is skipped, and a line that gives no
  // start follows on from the one before.
  ASSERT_TRUE(script.LoadText(R"({"frame": 2, "tap": "StartPanel/playButton"}
# a comment
{"tap": [10, 20]}
{"tap": ["DeathPanel/continueButton", "playButton"]}
{"time": 1.0, "hold": {"at": [5, 5], "seconds": 0.3}})",
                              error))
      << error;
  script.Start();
  // The last lift comes on frame 13, so sixteen frames leave room for the script to report itself
  // finished.
  Frames(16);
  EXPECT_FALSE(script.failed()) << script.error();
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(events, (std::vector<std::string>{
                        "2:0:began:100,200", "3:0:ended:100,200",  // tap: down one frame, up the next
                        "4:0:began:10,20", "5:0:ended:10,20",      // the next line waits for the lift
                        "6:0:began:100,200", "7:0:ended:100,200",  // the hidden panel is skipped
                        "10:0:began:5,5", "13:0:ended:5,5"}));     // time 1.0 s, held 0.3 s
}

TEST_F(Replay, AfterWaitsForVisibilityAndTimesOutNamingTheLine) {
  InputScript script(engine, PixelLocator());
  std::string error;
  ASSERT_TRUE(script.LoadText("{\"after\": \"DeathPanel/continueButton\", \"tap\": \"DeathPanel/continueButton\"}\n"
                              "{\"after\": \"Nowhere\", \"timeout\": 0.5, \"tap\": [1, 1]}",
                              error));
  script.Start();
  // A target that is still hidden only makes an "after" line wait: no touch goes out.
  Frames(3);
  EXPECT_TRUE(events.empty());
  engine.scenes().activeScene()->FindRoot("DeathPanel")->SetActive(true);
  Frames(3);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], "5:0:began:50,60");  // seen on frame 4, tapped on frame 5
  // The first tap lifts on frame 6. The second line then waits for an object that does not exist,
  // and its 0.5 s run out after about five frames, well within these ten.
  Frames(10);
  EXPECT_TRUE(script.failed());
  EXPECT_NE(script.error().find("input line 2"), std::string::npos) << script.error();
}

TEST_F(Replay, ATapWaitsAFrameForAnObjectShownEarlierOnTheSameFrame) {
  GameObject* death = engine.scenes().activeScene()->FindRoot("DeathPanel");
  // Added before the script starts, so on frame 3 the panel is switched on first and the script
  // finds it already active later in the same frame.
  engine.AddFrameHook(FramePhase::PreUpdate, [&] {
    if (engine.time().frameCount == 3) death->SetActive(true);  // before the replay's own hook
  });
  InputScript script(engine, PixelLocator());
  std::string error;
  ASSERT_TRUE(script.LoadText(R"({"frame": 3, "tap": "DeathPanel/continueButton"})", error)) << error;
  script.Start();
  Frames(6);
  EXPECT_FALSE(script.failed()) << script.error();
  EXPECT_EQ(events, (std::vector<std::string>{"4:0:began:50,60", "5:0:ended:50,60"}));
}

// A wheel line turns the wheel on one frame with the pointer over its target; a recorded session
// writes the wheel as such lines, and replaying the record turns it again on the same frames.
TEST_F(Replay, TheWheelIsScriptedAndRecordedOverItsTargetForOneFrame) {
  test_support::TempFolder folder;
  const std::string record = folder.File("wheel.jsonl");
  std::vector<std::string> turns;
  // Runs one script for exactly four frames and gathers the wheel turns seen. The frame shift
  // applied to the record below depends on that count of four.
  auto play = [&](const std::string& text, const std::string& recordTo) {
    turns.clear();
    std::optional<InputRecorder> recorder;
    // The recorder lives only inside this call, so it is gone before the record is read back. An
    // empty path means no recording, which keeps the replay from writing over it.
    if (!recordTo.empty()) recorder.emplace(engine, recordTo);
    InputScript script(engine, PixelLocator());
    std::string error;
    ASSERT_TRUE(script.LoadText(text, error)) << error;
    // The number of the next frame to run. Turns are counted from it, so both runs can be compared
    // with the same expected list although the engine's frame count goes on.
    const int first = engine.time().frameCount + 1;
    script.Start();
    for (int i = 0; i < 4; ++i) {
      Frames(1);
      const WheelEvent& w = engine.input().wheel();
      // Zero steps on both axes mean that the wheel did not turn on this frame.
      if (w.steps.x != 0 || w.steps.y != 0)
        turns.push_back(::engine::Format("{0}:{1},{2}:{3},{4}", engine.time().frameCount - first, w.position.x,
                                         w.position.y, w.steps.x, w.steps.y));
    }
    EXPECT_FALSE(script.failed()) << script.error();
    EXPECT_TRUE(script.finished());
  };
  // A single number is a vertical turn, so -2 comes out as 0,-2; a pair gives x and y.
  play(R"({"wheel": {"at": "StartPanel/Buttons/playButton", "steps": -2}}
{"wheel": {"at": [10, 20], "steps": [1, 3]}})",
       record);
  const std::vector<std::string> expected{"0:100,200:0,-2", "1:10,20:1,3"};
  EXPECT_EQ(turns, expected);
  std::ifstream in(record);
  std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(recorded.find("\"wheel\""), std::string::npos) << recorded;
  // Frames count on from the first run, so the record replays shifted by the frames since.
  std::string shifted;
  std::istringstream lines(recorded);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    // The first run used frames 1 to 4, so a turn recorded on frame 1 has to move to frame 5, the
    // first frame of the second run.
    j["frame"] = j["frame"].get<int>() + 4;
    shifted += j.dump() + "\n";
  }
  play(shifted, "");
  EXPECT_EQ(turns, expected);
}

TEST_F(Replay, MalformedLinesAndMissingObjectsNameTheLine) {
  struct Case {
    const char* text;
    const char* expect;
  };
  // Expected texts are matched as parts of the message. The first case puts a good line ahead of
  // the bad one, so that the number 2 shows lines are really counted.
  const Case parse[] = {
      {"{\"tap\": \"a\"}\nnot json", "input line 2: not a JSON object"},
      {"{\"frame\": 1}", "input line 1: say exactly one of tap, hold and touch"},
      {"{\"touch\": {\"finger\": 0, \"phase\": \"wiggle\", \"x\": 1, \"y\": 2}}", "unknown touch phase wiggle"},
      {"{\"frame\": 1, \"time\": 2, \"tap\": [1, 2]}", "at most one of frame, time and after"},
      {"{\"wheel\": {\"at\": [1, 2]}}", "\"wheel\" wants {\"at\": PATH or [x, y], \"steps\": S or [x, y]}"},
      {"{\"wheel\": {\"at\": [1, 2], \"steps\": \"up\"}}", "\"wheel\" wants"},
      {"{\"wheel\": {\"at\": [1, 2], \"steps\": 1}, \"tap\": [1, 2]}", "say exactly one of tap, hold and touch"},
  };
  for (const Case& c : parse) {
    InputScript script(engine, PixelLocator());
    std::string error;
    EXPECT_FALSE(script.LoadText(c.text, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  InputScript script(engine, PixelLocator());
  std::string error;
  // This line is well formed, so loading succeeds; that the object is hidden only comes out when
  // the script runs.
  ASSERT_TRUE(script.LoadText("{\"tap\": \"DeathPanel/continueButton\"}", error));
  script.Start();
  // A tap gives a hidden object one more frame to appear, so the failure needs a second frame.
  Frames(2);
  EXPECT_TRUE(script.failed());
  EXPECT_NE(script.error().find("input line 1: the object is hidden"), std::string::npos) << script.error();
}

// A script comes from a file, a pipe or a device: however long it goes on, the read stops at the
// limit, and one that cannot be read says why and names it.
TEST_F(Replay, ScriptsThatCannotBeReadOrGoOnPastTheLimitAreRefusedNamingTheFile) {
  test_support::TempFolder folder;
  const std::string big = folder.File("big.jsonl");
  std::ofstream(big) << "{\"tap\": [1, 2]}\n";
  // One byte over the limit: 64 × 1024 × 1024 is 67108864, and the message must give 67108865. The
  // stream above was a temporary and is already closed, so nothing is written after the resize.
  std::filesystem::resize_file(big, 64ull * 1024 * 1024 + 1);
  const std::string good = folder.File("good.jsonl");
  std::ofstream(good) << "{\"tap\": [1, 2]}\n";
  struct Case {
    std::string path;
    std::string expect;
  };
  // The device has no size to report up front, so its message says the data goes on past the
  // limit, while the big file's message can state its exact length.
  const Case cases[] = {
      {"/dev/zero", "/dev/zero goes on past 64 MiB, the limit for an input script"},
      {big, big + " is 67108865 bytes, over the 64 MiB limit for an input script"},
      {folder.Path(), folder.Path() + ": it is a folder"},
      {folder.File("missing.jsonl"), folder.File("missing.jsonl") + ": it does not exist"},
  };
  for (const Case& c : cases) {
    InputScript script(engine, PixelLocator());
    std::string error;
    EXPECT_FALSE(script.LoadFile(c.path, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  InputScript script(engine, PixelLocator());
  std::string error;
  EXPECT_TRUE(script.LoadFile(good, error)) << error;
}

// /dev/full takes the open and refuses every write, as a disk that fills during the run does.
TEST_F(Replay, ARecordThatCannotBeWrittenSaysSoOnce) {
  // In place before the recorder is made, so that no error it logs is missed.
  test_support::LogCapture log;
  InputRecorder recorder(engine, "/dev/full");
  ASSERT_TRUE(recorder.ok());
  EXPECT_FALSE(recorder.failed());
  InputScript script(engine, PixelLocator());
  std::string error;
  // Two taps make four touch events, each one something to record, yet a single error is expected
  // in the log.
  ASSERT_TRUE(script.LoadText("{\"tap\": \"StartPanel/Buttons/playButton\"}\n{\"tap\": [5, 5]}", error)) << error;
  script.Start();
  Frames(6);
  EXPECT_TRUE(recorder.failed());
  EXPECT_EQ(log.Count(LogLevel::Error, {"/dev/full", "No space left on device"}), 1);
}

}  // namespace
}  // namespace engine
