// The home panel's event parts: the board and dice event buttons with their countdowns, the
// event song offered for a video, the flying icons, the song icons
// (through the shared icon cache), and the theme set-up of a level.
#include <cstddef>
#include <optional>
#include <string>

#include "game/data/AssetUtility.h"
#include "game/data/GameCacheData.h"
#include "game/data/SaveDate.h"
#include "game/data/store/EventRule.h"
#include "game/play/LevelRun.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/services/ServiceHooks.h"
#include "game/themes/GameThemeController.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "game/ui/common/SongIconCache.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

using engine::GameObject;

namespace {
// Drives the home panel's extras that depend on time or a reward. DiceSlot and MonopolySlot wrap
// one event's fields as pointers into the panel, so both events run through the same code:
// SetUpEvent takes the start date and raises the event's flag, UpdateEvents ticks while that flag
// is up, and RefreshEvent rewrites the text or lowers the flag when the time is out. The event
// song passes through `activitesMusic`, set when the button is shown and read again by the click
// and the grant. Song icons are held in the shared cache in the panel's name and must be released
// with the same key.
GameCacheData* Cache() { return GameCacheData::Instance(); }

// Event texts are worked out from this clock at each refresh; the frame time summed in
// UpdateEvents only decides when to refresh, so a slow or dropped frame cannot make a countdown
// drift.
engine::DateTime Now() { return engine::Engine::Instance()->clock().Now(); }
}  // namespace

// ---- Board and dice events ----

// One event's keys and widgets; the board and dice events follow the same rule (EventRule).
struct InternalStartPlayUIPanel::EventSlot {
  // Goes with the stored start text into SaveDate::Parse, and with the stored state into
  // EventRule::HomeOffer.
  const char* dateKey = "";
  BoardEventsStore::Game game = BoardEventsStore::Game::Dice;
  // Size of the event's data table; stays 0 when there is no cache.
  size_t steps = 0;
  engine::Button* button = nullptr;
  engine::Text* text = nullptr;
  // Points at a member of the panel, as `start` does: a const slot still writes the panel's state,
  // and a slot must not outlive the panel.
  bool* flag = nullptr;
  engine::DateTime* start = nullptr;
};

// Built anew for each use, so the table size and the widgets are the current ones.
InternalStartPlayUIPanel::EventSlot InternalStartPlayUIPanel::DiceSlot() {
  EventSlot slot;
  GameCacheData* cache = Cache();
  slot.dateKey = "SievePlayDiceNumberTime";
  slot.game = BoardEventsStore::Game::Dice;
  if (cache) slot.steps = cache->playDiceDatas.size();
  slot.button = playDiceButton;
  slot.text = playDiceText;
  slot.flag = &isPlayDice;
  slot.start = &dateTimePlayDice;
  return slot;
}

InternalStartPlayUIPanel::EventSlot InternalStartPlayUIPanel::MonopolySlot() {
  EventSlot slot;
  GameCacheData* cache = Cache();
  slot.dateKey = "SieveNumberTime";
  slot.game = BoardEventsStore::Game::Board;
  if (cache) slot.steps = cache->monopolyDatas.size();
  slot.button = monopolyButton;
  slot.text = monopolyText;
  slot.flag = &isMonopoly;
  slot.start = &dateTimeMonopoly;
  return slot;
}

// Shows at most one event. Both buttons and flags go down first, so a change of event leaves no
// old countdown running; SetUpEvent may still decline the chosen one, and then neither shows.
void InternalStartPlayUIPanel::MonopolyOrPlayDice() {
  SetOnButton(monopolyButton, false);
  SetOnButton(playDiceButton, false);
  isMonopoly = false;
  isPlayDice = false;
  GameCacheData* cache = Cache();
  // Neither event can be opened from here yet: nothing is shown, and no event clock is started
  // for the player to miss.
  if (!cache || (!Offered(playDiceButton) && !Offered(monopolyButton))) return;
  if (cache->boardEvents().ChooseHomeEvent() == BoardEventsStore::Game::Dice)
    PlayDice();
  else
    Monopoly();
}

// Each timer starts again from 0 and drops the excess: at 0.3 s a frame it fires on the 17th
// frame, at 5.1 s. Nothing is lost, because RefreshEvent reads the clock.
void InternalStartPlayUIPanel::UpdateEvents(float dt) {
  if (isPlayDice) {
    timerPlayDiceNumber += dt;
    if (timerPlayDiceNumber >= kEventRefreshSeconds) {
      timerPlayDiceNumber = 0;
      RefreshEvent(DiceSlot());
    }
  }
  if (isMonopoly) {
    timerNumber += dt;
    if (timerNumber >= kEventRefreshSeconds) {
      timerNumber = 0;
      RefreshEvent(MonopolySlot());
    }
  }
}

void InternalStartPlayUIPanel::PlayDice() { SetUpEvent(DiceSlot()); }
void InternalStartPlayUIPanel::Monopoly() { SetUpEvent(MonopolySlot()); }

// The event's window and its start are the store's (EventRule); the button shows inside the window
// while its countdown has time left, so it goes when the fourteen days have run out.
void InternalStartPlayUIPanel::SetUpEvent(const EventSlot& slot) {
  // Down first, so that every early return below leaves the event hidden and not ticking.
  SetOnButton(slot.button, false);
  *slot.flag = false;
  GameCacheData* cache = Cache();
  if (!cache || !Offered(slot.button)) return;
  engine::DateTime now = Now();
  BoardEventsStore& events = cache->boardEvents();
  // The first offer stores today as the start.
  if (!events.OfferOnHome(slot.game, now, slot.steps)) return;
  // Has to follow OfferOnHome: on a first offer, the date read here is the one that call has just
  // stored.
  std::optional<engine::DateTime> start = SaveDate::Parse(events.State(slot.game).startDate, slot.dateKey);
  if (!start) return;  // the rule offers only a start it could read
  *slot.start = *start;
  *slot.flag = true;
  // Shown before the refresh, since RefreshEvent may have to hide it again.
  SetOnButton(slot.button, true);
  if (slot.text) slot.text->gameObject()->SetActive(true);
  // Fills in the text now instead of up to five seconds later, and takes the button and flag back
  // down if the event has already run out.
  RefreshEvent(slot);
}

bool InternalStartPlayUIPanel::PlayDiceButtonLive() { return EventButtonLive(DiceSlot()); }

// Reaches its answer from the rule's result alone, so asking about an event never starts its
// fourteen days.
bool InternalStartPlayUIPanel::EventButtonLive(const EventSlot& slot) {
  GameCacheData* cache = Cache();
  if (!cache) return false;
  engine::DateTime now = Now();
  // A lookup: the start an offer would store is not stored from here.
  EventRule::Offer offer = EventRule::HomeOffer(slot.dateKey, cache->boardEvents().State(slot.game), now, slot.steps);
  if (!offer.offered) return false;
  // `offer.after` is the state as the offer would leave it, so an event not offered before is
  // judged by the start it would get.
  std::optional<engine::DateTime> start = SaveDate::Parse(offer.after.startDate, slot.dateKey);
  return start && EventCountdownText(SaveDate::WholeSeconds(*start, now) / 60).has_value();
}

void InternalStartPlayUIPanel::RefreshEvent(const EventSlot& slot) {
  // Whole minutes, rounded down: for a start at midnight and a clock at 01:30:45, 5445 s / 60
  // gives 90.
  int64_t minutes = SaveDate::WholeSeconds(*slot.start, Now()) / 60;
  std::optional<std::string> text = EventCountdownText(minutes);
  // No text means the event is over. Lowering the flag also stops UpdateEvents from coming back
  // here every five seconds.
  if (!text) {
    SetOnButton(slot.button, false);
    *slot.flag = false;
    return;
  }
  if (slot.text) slot.text->text = *text;
}

// Sets the visibility without asking whether the button is bound; SetUpEvent checks Offered before
// it turns one on.
void InternalStartPlayUIPanel::SetOnButton(engine::Button* button, bool on) {
  if (button) button->gameObject()->SetActive(on);
}

// ---- Event song ----

void InternalStartPlayUIPanel::ShowActivitesMusic() {
  // Looked up at each show. A null result is kept too, and makes ActivitesButtonClick do nothing.
  GameCacheData* cache = Cache();
  activitesMusic = cache ? cache->GetIntermalStartActivitesMusicInfo() : nullptr;
  if (!activitesMusic) {
    SetOnButton(activitesButton, false);
    return;
  }
  if (activitesMusicName) activitesMusicName->text = activitesMusic->musicName;
  IconImage(activitesMusic->musicPath, activitesMusicHead);
  // The same path IconImage asks the cache for, kept so that ReleaseLoadIcon can later let go of
  // exactly this icon.
  imageName = AssetUtility::GetMusicIconPath(activitesMusic->musicPath);
  ShowEntry(activitesButton, true);
  // `musicPath` is the song on the card, not the one offered. A challenge leaves the event song
  // out, so no offer is reported there.
  if (!InChallenge()) AnalyticsUtility::Track_Ads_Show("AdUnlockChris", musicPath);
}

void InternalStartPlayUIPanel::ActivitesButtonClick() {
  if (!activitesMusic) return;
  // A debug build of the services grants the song at once, without a video or a click report.
  if (ServiceHooks::Current().IsDebug()) {
    PlayVideoActivitesRewards();
    return;
  }
  AnalyticsUtility::Track_Home_Click("ChrisSong");
  // The first callback grants the song and the second flashes the hint. Both receive the panel as
  // an argument instead of capturing it.
  RewardedOffer::Play<InternalStartPlayUIPanel>(
      *this, {RewardADScene::Activites, "AdUnlockChris", musicPath, "InternalStartPlayUIPanel", "for the event song"},
      {[](InternalStartPlayUIPanel& p) { p.PlayVideoActivitesRewards(); },
       [](InternalStartPlayUIPanel& p) { p.Flash(p.goActivitesTips); }, {}, {}, {}});
}

void InternalStartPlayUIPanel::MusicButtonClick() {
  AnalyticsUtility::Track_Home_Click("Song");
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (NewMusicListUIPanel* list = root ? root->GetNewMusicListUIPanel() : nullptr) list->Show();
}

void InternalStartPlayUIPanel::PlayVideoActivitesRewards() {
  GameCacheData* cache = Cache();
  if (!cache || !activitesMusic) {
    engine::Log::Error("InternalStartPlayUIPanel: no event song to grant");
    return;
  }
  // Copied: the row pointer is the store's, and the calls below may rebuild what it points into.
  const std::string id = activitesMusic->musicPath;
  // Quit is reported for `musicPath`, the song being left; the reports further down use `id`, the
  // song being entered.
  AnalyticsUtility::Track_Level_Quit(musicPath, 3, cache->playLevelType);
  cache->MusicUnlockRedPoint(1);
  cache->SetMusicUnlock(id, 1);
  AnalyticsUtility::Unclock_Suc(id, "Ad", 1);
  // PlayNext takes no song, so the choice has to be made here, before the runner is told to go on.
  cache->SetPlayMusic(id);
  AnalyticsUtility::Track_Level_In(id, IsDayNew(), "home_select", "Normal");
  cache->ShowBanner(kDescription.banner, id);
  // The panel goes with the level change, not through Hide: its icon is let go here.
  ReleaseLoadIcon(imageName);
  StartupHooks::Current().ShowSongLoading();
  if (ILevelRun* run = ILevelRun::Current())
    run->PlayNext();
  else
    engine::Log::Error("InternalStartPlayUIPanel: no level runner to go to the event song");
}

// ---- Flying icons ----

void InternalStartPlayUIPanel::MusicAnimator() {
  // The cache is told before the flight, so the unlock mark does not depend on the icon landing.
  if (GameCacheData* cache = Cache()) cache->MusicUnlockRedPoint(1);
  FlyIcon(musicCD, endMuaicAnimator, goMusicRedPoint);
}

void InternalStartPlayUIPanel::RoleAnimator() {
  if (GameCacheData* cache = Cache()) cache->RoleUnlockRedPoint(1);
  FlyIcon(roleCD, endRoleAnimator, goShopRedPoint);
}

// Without an icon, an end or a start point nothing flies and the red point stays as it was. The
// InCubic ease starts slowly: after 0.75 s of the 1.5 s the icon has covered 0.5 cubed, an eighth
// of the way.
void InternalStartPlayUIPanel::FlyIcon(GameObject* icon, GameObject* end, GameObject* redPoint) {
  if (!icon || !end || !stratAnimator) return;
  // Back to the start each time, because the last flight left the icon at its end.
  icon->transform.SetPosition(stratAnimator->transform.position());
  icon->SetActive(true);
  // Captures the two objects and not the panel; the link to the icon below covers the icon's
  // lifetime.
  auto land = [icon, redPoint] {
    icon->SetActive(false);
    if (redPoint) redPoint->SetActive(true);
  };
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  // With no tweens the icon lands at once, so the red point still shows.
  if (!tweens) {
    land();
    return;
  }
  // Linked to the icon, so that a panel torn down mid-flight leaves no landing behind.
  tweens->Move(icon->transform, end->transform.position(), kFlyingIconSeconds)
      .SetEase(tween::Ease::InCubic)
      .SetLink(icon, tween::LinkMode::KillOnDestroy)
      .OnComplete(land);
}

// ---- Icons ----

void InternalStartPlayUIPanel::IconImage(const std::string& name, engine::Image* image) {
  // The panel is passed as the holder, so Release, Holds and ReleaseAll below concern its own hold
  // and not that of other panels.
  if (SongIconCache* icons = SongIconCache::Instance())
    icons->Show(AssetUtility::GetMusicIconPath(name), image, *this, "InternalStartPlayUIPanel");
  else
    engine::Log::Error("InternalStartPlayUIPanel: no song icon cache; the picture stays");
}

void InternalStartPlayUIPanel::ReleaseLoadIcon(const std::string& key) {
  // An empty key means that no icon was recorded, so there is nothing to let go.
  if (key.empty()) return;
  if (SongIconCache* icons = SongIconCache::Instance()) icons->Release(key, *this);
}

bool InternalStartPlayUIPanel::HoldsIcon(const std::string& key) const {
  SongIconCache* icons = SongIconCache::Instance();
  return icons && icons->Holds(key, *this);
}

// Gives back whatever icons the panel still holds, since its images end with it.
void InternalStartPlayUIPanel::OnDestroy() {
  if (SongIconCache* icons = SongIconCache::Instance()) icons->ReleaseAll(*this);
}

// ---- Theme ----

void InternalStartPlayUIPanel::InitGameData() {
  GameCacheData* cache = Cache();
  GameThemeController* theme = GameThemeController::Instance();
  ILevelRun* run = ILevelRun::Current();
  int playerTheme = cache ? cache->PlayerDefaultTheme() : 0;
  // -1 means the player has no theme set, and the store's default stands in. Without a cache the
  // theme is 0.
  int n = playerTheme == -1 && cache ? cache->defaultTheme : playerTheme;
  int changes = run ? run->ChangeThemeNumber() : 0;
  if (theme) theme->DataReduction();
  if (run) run->themeStages.InitThemeStage();
  // One Init more than there are changes, the flag alternating from true: 3 changes give true,
  // false, true, false. With no changes or no run there is a single Init with true.
  for (int i = 1; i <= changes + 1; ++i)
    if (theme) theme->Init(n, (i % 2) == 1);
  // One entry for each change, so 3 changes add three stage numbers, all of the same theme.
  for (int i = 1; i <= changes; ++i)
    if (run) run->themeStages.SettThemeStageNumber(n);
  if (theme) theme->ThemeChange(n, true, true);
  // Takes the player's raw value, which may be -1, and not the default put in its place.
  AnalyticsUtility::SetScene(AnalyticsUtility::SceneNumberOfTheme(playerTheme));
}

// The lighter counterpart of InitGameData: it rewinds the stage list instead of building it again,
// runs no Init and leaves the analytics scene alone.
void InternalStartPlayUIPanel::ResetThemeData() {
  GameCacheData* cache = Cache();
  int n = cache ? cache->PlayerDefaultTheme() : 0;
  if (n == -1 && cache) n = cache->defaultTheme;
  if (ILevelRun* run = ILevelRun::Current()) run->themeStages.Rewind();
  if (GameThemeController* theme = GameThemeController::Instance()) theme->ThemeChange(n, true, true);
}

}  // namespace trilane
