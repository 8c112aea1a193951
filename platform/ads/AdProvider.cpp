/*
 * Simulates an advert network: requests are answered through callbacks some frames later, with no
 * network involved. Post queues each answer with a due tick, and Tick, hooked to the engine's
 * PreUpdate phase, runs those that have come due. A finished load puts the unit in loaded_ and a
 * successful full-screen show takes it out, so each such show needs its own load, and loads
 * succeed only after the matching SDK has been initialised. One full-screen advert can be in front
 * at a time; the banner is tracked apart from it and reopened when its strip goes away with a
 * scene.
 */
#include "platform/ads/AdProvider.h"

#include <algorithm>

#include "platform/ads/SimulatedAdOverlay.h"
#include "platform/ads/SimulatedBanner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace ads {

namespace {

// Chooses which initialisation a load depends on: these three formats need mediationReady_, while
// app open and native adverts need mobileReady_.
bool IsMediationFormat(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::Interstitial || format == AdFormat::Banner;
}

}  // namespace

AdProvider::AdProvider(AdSettings settings, FillMode mode) : settings_(std::move(settings)), mode_(mode) {
  if (instance_ != nullptr) engine::Log::Error("A second ad provider was created; the newest one is used");
  instance_ = this;
  for (const std::string& problem : settings_.Problems()) engine::Log::Warning("Ad settings: " + problem);
  engine::Log::Infof("Ads: simulated provider, fill mode {0}", FillModeName(mode_));
}

AdProvider::~AdProvider() {
  CloseBannerStrip();
  // The hook id means something only to the engine that gave it, so it is handed back only while
  // that engine is the running one.
  if (engine_ != nullptr && engine_ == engine::Engine::Instance()) engine_->RemoveFrameHook(hookId_);
  // A newer provider may have taken over the instance, and its registration must survive this
  // one's end.
  if (instance_ == this) instance_ = nullptr;
}

void AdProvider::Verbose(const std::string& line) const {
  if (verbose_) engine::Log::Info("Ads (verbose): " + line);
}

// `loadingUnit` is filled in for loads only; IsLoading searches the queue for it. Other answers
// pass it empty.
void AdProvider::Post(int frames, std::string loadingUnit, std::function<void()> answer) {
  if (!HookFrames()) {
    // No frame will come: answer at once rather than never.
    answer();
    return;
  }
  // At least one tick ahead, so an answer does not run in the tick that asked for it. At tick 10,
  // 0 or 1 frames fall due at 11 and 3 frames at 13.
  pending_.push_back({ticks_ + std::max(1, frames), std::move(answer), std::move(loadingUnit)});
}

bool AdProvider::HookFrames() {
  engine::Engine* running = engine::Engine::Instance();
  if (running == nullptr) return false;
  if (running != engine_) {
    // Requests made under an engine that is gone are never answered.
    pending_.clear();
    // The overlay and strip belonged to the earlier engine, so the pointers are dropped without
    // being used.
    bannerStrip_ = nullptr;
    showing_ = nullptr;
    engine_ = running;
    hookId_ = running->AddFrameHook(engine::FramePhase::PreUpdate, [this] { Tick(); });
  }
  return true;
}

void AdProvider::Tick() {
  ++ticks_;
  // Run every tick, so a shown banner whose strip went with its scene returns on the next frame.
  KeepBannerOnScreen();
  // Due answers are moved out first and run after the loop, because an answer that calls Post
  // would grow pending_ under the iterator. Being out of the queue, a failed load no longer counts
  // as loading, so its listener can ask for the same unit again at once.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= ticks_) {
      due.push_back(std::move(it->answer));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // An answer may ask for more (a reload); those wait for their own frames.
  for (auto& answer : due) answer();
}

void AdProvider::SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
  bannerParameters_[unitId][key] = value;
  Verbose("banner " + unitId + " parameter " + key + " = " + value);
}

std::string AdProvider::BannerExtraParameter(const std::string& unitId, const std::string& key) const {
  auto unit = bannerParameters_.find(unitId);
  if (unit == bannerParameters_.end()) return {};
  auto it = unit->second.find(key);
  return it == unit->second.end() ? std::string() : it->second;
}

void AdProvider::StartBannerAutoRefresh(const std::string& unitId) { bannerAutoRefresh_[unitId] = true; }
void AdProvider::StopBannerAutoRefresh(const std::string& unitId) { bannerAutoRefresh_[unitId] = false; }

bool AdProvider::IsBannerAutoRefreshOn(const std::string& unitId) const {
  auto it = bannerAutoRefresh_.find(unitId);
  // A unit that was never started or stopped counts as refreshing.
  return it == bannerAutoRefresh_.end() || it->second;
}

void AdProvider::InitializeMediation(InitCallback done) {
  Post(settings_.initFrames, {}, [this, done = std::move(done)] {
    InitResult result;
    // The key is looked at when the answer runs, so one set during the waiting frames still
    // counts.
    if (sdkKey_.empty()) {
      result.message = "no SDK key was set";
      engine::Log::Error("Ads: the mediation SDK cannot initialise: no SDK key was set");
    } else {
      result.success = true;
      mediationReady_ = true;
      engine::Log::Info("Ads: mediation SDK initialised");
    }
    if (done) done(result);
  });
}

void AdProvider::InitializeMobileAds(InitCallback done) {
  Post(settings_.initFrames, {}, [this, done = std::move(done)] {
    mobileReady_ = true;
    engine::Log::Info("Ads: mobile ads SDK initialised");
    if (done) done(InitResult{true, {}});
  });
}

void AdProvider::SetListener(AdFormat format, AdListener listener) { listeners_[format] = std::move(listener); }

std::optional<AdFormat> AdProvider::FormatOf(const std::string& unitId) const {
  // Refused before the comparison, since a unit left blank in the settings would otherwise match
  // an empty id.
  if (unitId.empty()) return std::nullopt;
  const std::pair<const std::string*, AdFormat> units[] = {
      {&settings_.rewardedUnitId, AdFormat::Rewarded}, {&settings_.interstitialUnitId, AdFormat::Interstitial},
      {&settings_.bannerUnitId, AdFormat::Banner},     {&settings_.appOpenUnitId, AdFormat::AppOpen},
      {&settings_.appOpenAdUnitId, AdFormat::AppOpen}, {&settings_.nativeAdUnitId, AdFormat::Native}};
  // The first match wins, so an id used for two formats takes the one listed earlier.
  for (const auto& [id, format] : units)
    if (*id == unitId) return format;
  return std::nullopt;
}

bool AdProvider::IsLoading(const std::string& unitId) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.loadingUnit == unitId; });
}

void AdProvider::Load(const std::string& unitId) {
  if (unitId.empty()) {
    engine::Log::Error("Ads: a load without a unit id was refused");
    return;
  }
  // A repeated request joins the load under way and one answer serves both. A unit that is already
  // loaded may be loaded again, which replaces its entry.
  if (IsLoading(unitId)) return;
  Verbose("load " + unitId);
  Post(settings_.loadFrames, unitId, [this, unitId] { AnswerLoad(unitId); });
}

// The checks run from the most basic to the simulated outcome, and the first that fails gives the
// error. Readiness is judged here and not in Load, so a load asked for shortly before
// initialisation ends can still succeed.
void AdProvider::AnswerLoad(const std::string& unitId) {
  std::optional<AdFormat> format = FormatOf(unitId);
  AdError error;
  if (!format) {
    error = {-2, "unknown ad unit " + unitId};
  } else if (IsMediationFormat(*format) ? !mediationReady_ : !mobileReady_) {
    error = {-3, "the SDK is not initialised"};
  } else if (mode_ == FillMode::NoFill) {
    error = {204, "No fill"};
  } else if (mode_ == FillMode::Fail) {
    error = {-1, "Network error (simulated)"};
  }
  if (error.code != 0) {
    // A failed reload also drops an advert loaded earlier for this unit.
    loaded_.erase(unitId);
    engine::Log::Infof("Ads: {0} advert {1} failed to load: {2} ({3})", format ? AdFormatName(*format) : "unknown",
                       unitId, error.message, error.code);
    // An unknown unit has no format and so no listener to tell.
    if (format) {
      auto it = listeners_.find(*format);
      if (it != listeners_.end() && it->second.onLoadFailed) it->second.onLoadFailed(unitId, error);
    }
    return;
  }
  AdInfo info;
  info.unitId = unitId;
  info.format = *format;
  info.networkName = settings_.networkName;
  if (engine::Engine* e = engine::Engine::Instance()) info.loadedAt = e->clock().Now();
  // Stored before onLoaded is called, so the listener can show the advert straight away.
  loaded_[unitId] = info;
  Verbose(std::string(AdFormatName(*format)) + " advert " + unitId + " loaded");
  auto it = listeners_.find(*format);
  if (it != listeners_.end() && it->second.onLoaded) it->second.onLoaded(info);
}

void AdProvider::SetShowListener(AdFormat format, ShowListener listener) {
  showListeners_[format] = std::move(listener);
}

// Looked up when an answer runs, not when it is queued, so a listener replaced in between is the
// one that gets the call.
const ShowListener* AdProvider::ShowListenerOf(AdFormat format) const {
  auto it = showListeners_.find(format);
  return it == showListeners_.end() ? nullptr : &it->second;
}

bool AdProvider::ShowRewarded(const std::string& unitId, const std::string& placement) {
  return ShowFullScreen(AdFormat::Rewarded, unitId, placement);
}

bool AdProvider::ShowInterstitial(const std::string& unitId, const std::string& placement) {
  return ShowFullScreen(AdFormat::Interstitial, unitId, placement);
}

bool AdProvider::ShowAppOpen(const std::string& unitId) { return ShowFullScreen(AdFormat::AppOpen, unitId, {}); }

// The caller learns of the failure at once from the show's return value; the listener hears of it
// through the queue, which is why `info` and `error` are kept by value.
void AdProvider::FailShow(AdFormat format, AdInfo info, AdError error) {
  engine::Log::Infof("Ads: {0} advert {1} failed to show: {2} ({3})", AdFormatName(format), info.unitId,
                     error.message, error.code);
  Post(1, {}, [this, format, info = std::move(info), error = std::move(error)] {
    const ShowListener* l = ShowListenerOf(format);
    if (l != nullptr && l->onDisplayFailed) l->onDisplayFailed(info, error);
  });
}

bool AdProvider::ShowFullScreen(AdFormat format, const std::string& unitId, const std::string& placement) {
  AdInfo info;
  info.unitId = unitId;
  info.format = format;
  info.networkName = settings_.networkName;
  info.placement = placement;
  std::optional<AdInfo> loaded = Loaded(unitId);
  // An advert loaded under another format counts as not loaded, so a rewarded unit cannot be shown
  // as an interstitial.
  if (!loaded || loaded->format != format) {
    FailShow(format, std::move(info), {-4, "no advert is loaded for this unit"});
    return false;
  }
  info = *loaded;
  info.placement = placement;
  // The refused advert stays in loaded_ and can be shown once the one in front has closed.
  if (showing_ != nullptr) {
    FailShow(format, std::move(info), {-4, "another advert is in front"});
    return false;
  }
  // App open adverts share the interstitial's length.
  const double seconds = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  AdProvider* self = this;
  const AdCreative& creative = NextCreative();
  SimulatedAdOverlay* overlay =
      SimulatedAdOverlay::Open(format, creative, seconds, [self, format, info](bool completed) {
        // The provider may be gone when the scene is torn down after it.
        if (Instance() != self) return;
        // Cleared as the advert closes, a frame before the callbacks, so a show started from
        // onHidden is not refused as a second advert in front.
        self->showing_ = nullptr;
        self->Post(1, {}, [self, format, info, completed] {
          const ShowListener* l = self->ShowListenerOf(format);
          if (l == nullptr) return;
          if (completed && format == AdFormat::Rewarded && l->onRewarded) l->onRewarded(info);
          if (l->onHidden) l->onHidden(info);
        });
      });
  if (overlay == nullptr) {
    FailShow(format, std::move(info), {-5, "there is no scene to show the advert in"});
    return false;
  }
  // Used up only now that the overlay is open; the failures above leave the advert loaded for
  // another try.
  loaded_.erase(unitId);
  showing_ = overlay;
  engine::Log::Infof("Ads: {0} advert {1} shown {2} (creative {3})", AdFormatName(format), unitId,
                     placement.empty() ? std::string("without a placement") : "for placement " + placement,
                     creative.advertiser);
  const double revenue = settings_.impressionRevenue;
  Post(1, {}, [this, format, info, revenue] {
    const ShowListener* l = ShowListenerOf(format);
    if (l == nullptr) return;
    if (l->onDisplayed) l->onDisplayed(info);
    if (l->onRevenuePaid) l->onRevenuePaid(info, revenue);
  });
  return true;
}

bool AdProvider::CreateBanner(const std::string& unitId, const std::string& placement, engine::Color background) {
  if (FormatOf(unitId) != AdFormat::Banner) {
    engine::Log::Error("Ads: a banner of a unit that is not the banner unit was refused");
    return false;
  }
  // A new banner replaces the earlier one, strip included, and stays hidden until ShowBanner.
  CloseBannerStrip();
  banner_ = Banner{unitId, placement, background, {}};
  bannerShown_ = false;
  Verbose("banner " + unitId + " created for " + placement);
  return true;
}

void AdProvider::ShowBanner(const std::string& unitId) {
  if (!banner_ || banner_->unitId != unitId) {
    engine::Log::Warning("Ads: a banner was shown before it was created; ignored");
    return;
  }
  if (!mediationReady_) {
    engine::Log::Warning("Ads: the banner cannot show before the mediation SDK is initialised");
    return;
  }
  // Showing a banner that is already up changes nothing: no new creative and no second paid
  // impression. Hiding and showing it again brings both.
  if (bannerShown_) return;
  bannerShown_ = true;
  banner_->creative = NextCreative();
  engine::Log::Infof("Ads: banner {0} shown for placement {1} (creative {2})", unitId, banner_->placement,
                     banner_->creative.advertiser);
  // Must come before the strip opens: under a new engine HookFrames clears bannerStrip_, and if
  // Post were the first to call it, the strip just opened would be forgotten and a second one
  // opened on the next tick.
  HookFrames();
  KeepBannerOnScreen();
  AdInfo info{unitId, AdFormat::Banner, settings_.networkName, {}, banner_->placement};
  if (engine::Engine* e = engine::Engine::Instance()) info.loadedAt = e->clock().Now();
  const double revenue = settings_.impressionRevenue;
  Post(1, {}, [this, info, revenue] {
    const ShowListener* listener = ShowListenerOf(AdFormat::Banner);
    if (listener != nullptr && listener->onRevenuePaid) listener->onRevenuePaid(info, revenue);
  });
}

void AdProvider::HideBanner(const std::string& unitId) {
  if (!banner_ || banner_->unitId != unitId) return;
  // Cleared with the strip, as Tick would otherwise open a new one on the next frame. banner_ is
  // kept, so ShowBanner works again without CreateBanner.
  bannerShown_ = false;
  CloseBannerStrip();
}

void AdProvider::DestroyBanner(const std::string& unitId) {
  if (!banner_ || banner_->unitId != unitId) return;
  HideBanner(unitId);
  banner_.reset();
}

void AdProvider::KeepBannerOnScreen() {
  if (!bannerShown_ || !banner_ || bannerStrip_ != nullptr) return;
  AdProvider* self = this;
  bannerStrip_ = SimulatedBanner::Open(banner_->placement, banner_->creative, banner_->background,
                                       [self](SimulatedBanner* gone) {
    // Destroyed with its scene or by the provider; a shown banner comes back in the next scene. A
    // strip closed earlier may go at the end of a frame in which a new one was opened: that one stays.
    if (Instance() == self && self->bannerStrip_ == gone) self->bannerStrip_ = nullptr;
  });
}

void AdProvider::CloseBannerStrip() {
  SimulatedBanner* strip = bannerStrip_;
  // Forgotten before it is destroyed, so the strip's closing callback finds null or a newer strip
  // here and leaves it alone.
  bannerStrip_ = nullptr;
  // Under another engine the strip's object may no longer exist, so it is touched only while its
  // own engine runs.
  if (strip != nullptr && engine_ != nullptr && engine_ == engine::Engine::Instance())
    engine::GameObject::Destroy(strip->gameObject());
}

// Banners and full-screen adverts draw from one shared counter.
const AdCreative& AdProvider::NextCreative() { return CreativeAt(creativeTurn_++); }

bool AdProvider::IsReady(const std::string& unitId) const { return loaded_.count(unitId) > 0; }

// Returns a copy, so the result stays valid after ShowFullScreen erases the entry.
std::optional<AdInfo> AdProvider::Loaded(const std::string& unitId) const {
  auto it = loaded_.find(unitId);
  if (it == loaded_.end()) return std::nullopt;
  return it->second;
}

}  // namespace ads
