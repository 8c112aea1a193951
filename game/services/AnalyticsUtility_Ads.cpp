// Advert events.
#include "game/services/AnalyticsUtility.h"
#include "platform/analytics/AnalyticsService.h"

namespace trilane {

// Fills the shared map for one advert event at a time and sends it under that event's name. The
// rewarded-video and banner events take the install-day flag from their caller, apart from the
// show event, which looks it up like the interstitial, splash and native ones. Some events also
// look up the current song themselves, so what they report depends on the store at the moment of
// the call.
void AnalyticsUtility::Track_Ads_Show(const std::string& adsType, const std::string& name) {
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Name", name);
  properties.Set("IsNew", IsNewNow());
  Send("Ads_Show");
}

// `isNew` comes from the caller, so the click, success and return of one video can share a flag
// remembered when it was requested.
void AnalyticsUtility::Track_Ads_Click(const std::string& adsType, const std::string& name, bool isNew) {
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Name", name);
  properties.Set("IsNew", isNew);
  Send("Ads_Click");
}

// The event has to be sent before the flush, or it would miss that upload. With no service, Send
// has already warned and the flush is skipped.
void AnalyticsUtility::Track_Ads_Suc(const std::string& adsType, const std::string& name, bool isNew) {
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Name", name);
  properties.Set("IsNew", isNew);
  Send("Ads_Suc");
  // The video is about to cover the game, which may not come back: upload now.
  if (analytics::AnalyticsService* service = analytics::AnalyticsService::Instance()) service->Flush();
}

void AnalyticsUtility::Track_Ads_Return(const std::string& adsType, const std::string& name, bool isNew) {
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Name", name);
  properties.Set("IsNew", isNew);
  Send("Ads_Return");
}

void AnalyticsUtility::Track_Ads_Interstitial_Pre(const std::string& adsType) {
  // The song is read once, so "Levelid" and "Name" describe the same one. A song without a table
  // row keeps its name and reports level id 0.
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("Ads_Interstitial_Pre");
}

// Uses the song the caller names and not the store's current one, so the id is looked up from
// `name`.
void AnalyticsUtility::Track_Ads_Interstitial(const std::string& adsType, const std::string& name) {
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Levelid", LevelIdOf(name));
  properties.Set("Name", name);
  properties.Set("IsNew", IsNewNow());
  Send("Ads_Interstitial");
}

void AnalyticsUtility::Track_Ads_Banner(const std::string& adsType, const std::string& name, bool isNew) {
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Name", name);
  properties.Set("IsNew", isNew);
  Send("Ads_Banner");
}

void AnalyticsUtility::Track_Ads_Splash(const std::string& adsType) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("AdsType", adsType);
  properties.Set("Name", song);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("IsNew", IsNewNow());
  Send("Ads_Splash");
}

void AnalyticsUtility::Track_Ads_Native() {
  const std::string song = CurrentSong();
  properties.Clear();
  // The advert type is fixed here, as the caller passes nothing.
  properties.Set("AdsType", "AdSuc");
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("Ads_Native");
}

}  // namespace trilane
