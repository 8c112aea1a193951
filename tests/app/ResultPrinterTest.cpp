// The RESULT line's printer follows every level run that opens, prints once per finished pass
// and only in a headless run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ResultPrinter.h"
#include "game/play/LevelRun.h"
#include "tests/game/StandInRun.h"

namespace trilane {
namespace {

// A level run with no play behind it: its results are sent by hand.
class HandRun : public test_support::StandInRun {
 public:
  void Finish(const std::string& song, int score) {
    RunResult result;
    result.song = song;
    result.data.Score = score;
    result.data.Progress = 1;
    result.data.IsSuccess = true;
    result.record = record;
    finished.Emit(result);
  }
};

std::string Printed(HandRun& run, const std::string& song, int score) {
  testing::internal::CaptureStdout();
  run.Finish(song, score);
  return testing::internal::GetCapturedStdout();
}

TEST(ResultPrinter, FollowsTheOpenRunAndEachLaterOneAndOutlivesThem) {
  auto first = std::make_unique<HandRun>();
  first->record.revives = 2;
  ResultPrinter printer(true);
  EXPECT_EQ(Printed(*first, "A", 10),
            "RESULT song=A score=10 perfect=0 great=0 miss=0 maxCombo=0 progress=1.000 success=true revives=2\n");
  first.reset();  // the scene goes with its run
  HandRun second;
  second.record.Judge(ComboType::Prefect);
  EXPECT_EQ(Printed(second, "B", 20),
            "RESULT song=B score=20 perfect=1 great=0 miss=0 maxCombo=1 progress=1.000 success=true revives=0\n");
}

TEST(ResultPrinter, OutsideAHeadlessRunNothingIsPrinted) {
  ResultPrinter printer(false);
  HandRun run;
  EXPECT_EQ(Printed(run, "A", 10), "");
}

}  // namespace
}  // namespace trilane
