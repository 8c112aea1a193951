// Attribution milestones: events without values sent to the attribution service.
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "platform/engine/Format.h"

namespace trilane {

namespace {

// Turns counts and level ids into attribution events. Each counted operation raises its number in
// the store, sends a plain event, then passes the new number to a milestone check that may send a
// second, numbered event. The checks share this exact-match lookup for the sparse values above 20.
bool OneOf(int32_t value, std::initializer_list<int32_t> set) {
  for (int32_t v : set)
    if (v == value) return true;
  return false;
}

}  // namespace

// Each of the first 20 videos counts, then single values: 20 and 25 earn an event, 21 and 41
// don't.
bool AnalyticsUtility::IsAdRewardMilestone(int32_t count) {
  return (count >= 1 && count <= 20) || OneOf(count, {25, 40, 80});
}

// Same dense start as the video milestones, but a longer tail: 30 and 150 count here and not
// there.
bool AnalyticsUtility::IsInsertionMilestone(int32_t count) {
  return (count >= 1 && count <= 20) || OneOf(count, {25, 30, 35, 40, 50, 80, 100, 150});
}

// Id 0 stands for a song that is not in the table; it is no level and earns no milestone.
bool AnalyticsUtility::IsLevelMilestone(int32_t levelId) {
  return (levelId >= 1 && levelId <= 20) || OneOf(levelId, {25, 30, 35, 40, 45, 50, 70, 80, 90});
}

// The raised count is saved before anything is sent. With 19 stored, 20 is saved and both
// "af_AdRewardAD" and "af_AdRewardAD_20" go out; with 20 stored, 21 is saved and only the plain
// event goes out. Without a store the count stays 0, which is no milestone, so the plain event is
// still sent alone.
void AnalyticsUtility::AttributionTrack_AdRewardAD() {
  GameCacheData* store = GameCacheData::Instance();
  int32_t count = 0;
  if (store != nullptr) {
    count = store->AdRewardADNumber() + 1;
    store->AdRewardADNumber(count);
  }
  SendAttribution("af_AdRewardAD");
  AttributionTrack_AdRewardADNumber(count);
}

void AnalyticsUtility::AttributionTrack_AdRewardADNumber(int32_t count) {
  if (IsAdRewardMilestone(count)) SendAttribution(engine::Format("af_AdRewardAD_{0}", count));
}

// Works like the video count but on its own stored number, so neither kind of advert advances the
// other's milestones.
void AnalyticsUtility::AttributionTrack_InsertionADs() {
  GameCacheData* store = GameCacheData::Instance();
  int32_t count = 0;
  if (store != nullptr) {
    count = store->InsertionADsNumber() + 1;
    store->InsertionADsNumber(count);
  }
  SendAttribution("af_InsertionADs");
  AttributionTrack_InsertionADsNumber(count);
}

void AnalyticsUtility::AttributionTrack_InsertionADsNumber(int32_t count) {
  if (IsInsertionMilestone(count)) SendAttribution(engine::Format("af_InsertionADs_{0}", count));
}

// Nothing is counted or stored: the level's id is itself the milestone number, so replaying level
// 12 sends "af_Level" and "af_Level_12" again.
void AnalyticsUtility::AttributionTrack_Level(int32_t levelId) {
  SendAttribution("af_Level");
  AttributionTrack_LevelNumber(levelId);
}

void AnalyticsUtility::AttributionTrack_LevelNumber(int32_t levelId) {
  if (IsLevelMilestone(levelId)) SendAttribution(engine::Format("af_Level_{0}", levelId));
}

void AnalyticsUtility::AttributionTrack_CoinsGetdouble() { SendAttribution("af_CoinsGetdouble"); }
// The role id is joined on without a separator, unlike the numbered events with their underscore,
// so each role has its own event name.
void AnalyticsUtility::AttributionTrack_Skin(const std::string& roleId) { SendAttribution("af_skin" + roleId); }
void AnalyticsUtility::AttributionTrack_Skinuse() { SendAttribution("af_skinuse"); }
void AnalyticsUtility::AttributionTrack_Scratch() { SendAttribution("af_scratch"); }

}  // namespace trilane
