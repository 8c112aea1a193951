// The vibration stand-in as the game's services make it: recorded to haptics.jsonl only when
// asked (headless runs), with the frame of each impulse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/haptics/HapticsService.h"
#include "tests/game/services/ServicesRig.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

class HapticsRecord : public ServicesTest {};

TEST_F(HapticsRecord, OnlyARecordingRunWritesEachImpulseWithItsFrame) {
  // Both passes share one data folder, and the run without recording goes first.
  for (bool record : {false, true}) {
    SCOPED_TRACE(record);
    Start(engine::DateTime{2026, 3, 2, 10, 0, 0, 0}, "");
    // The services go before the new ones are built: a plain assignment would destroy the old
    // object only after the new one was constructed, so two would be alive at once.
    services_.reset();
    // A file left by earlier services would make the existence check below meaningless.
    std::filesystem::remove(folder_.File("haptics.jsonl"));
    GameServices::Options options;
    options.dataDir = folder_.Path();
    options.contentDir = std::string(TRILANE_SOURCE_DIR) + "/content";
    options.recordHaptics = record;
    services_ = std::make_unique<GameServices>(options);
    Frames(3, 1.0 / 60);
    ASSERT_NE(haptics::HapticsService::Instance(), nullptr);
    // The impulse is accepted in both passes, so recording does not change the answer the game
    // gets.
    EXPECT_TRUE(haptics::HapticsService::Instance()->Impact(haptics::ImpactKind::Soft, 0.5f));
    EXPECT_EQ(std::filesystem::exists(folder_.File("haptics.jsonl")), record);
    if (!record) continue;
    std::ifstream in(folder_.File("haptics.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const nlohmann::json impulse = nlohmann::json::parse(line);
    EXPECT_EQ(impulse["kind"], "soft");
    // No frame runs between the impulse and this check, so the engine's count is still the one
    // recorded.
    EXPECT_EQ(impulse["frame"], engine_->time().frameCount);
  }
}

}  // namespace
}  // namespace trilane::test
