/*
 * Decides which panels open by themselves on the home screen and in what order. The constructor
 * fills a table of candidates, each a rule and an opener; Init filters the configured order
 * through the rules into a queue, and NextAutoUIPanel takes one entry from the front at a time.
 * The chain goes on only when a closing panel calls NextAutoUIPanel again, so an opener that opens
 * nothing ends it. The save store and the panel root are looked up when needed and may be absent.
 */
#include "game/ui/home/AutoUIPanelController.h"

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/events/LoginRewardUIPanel.h"
#include "game/ui/rewards/DailyRewardUIPanel.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

size_t Index(AllAutoUIPanel panel) { return static_cast<size_t>(panel); }

bool Valid(AllAutoUIPanel panel) {
  const auto i = static_cast<int32_t>(panel);
  return i >= 0 && i < AutoUIPanelController::kCandidates;
}

}  // namespace

AutoUIPanelController::AutoUIPanelController() {
  // The first controller made stays the shared instance; a second one neither replaces it nor
  // clears it when destroyed.
  if (!instance_) instance_ = this;
  // The rules of the day come from the save store; only the panels this build has can open.
  auto store = [](auto rule) {
    // The store is looked up when the rule is asked, not when the table is built, so it may appear
    // later; without one the candidate does not qualify.
    return [rule] {
      GameCacheData* cache = GameCacheData::Instance();
      return cache && rule(*cache);
    };
  };
  // Each panel opens through the root's accessor; false when the root cannot make it.
  auto show = [this](auto accessor) {
    // The accessor is a member function of the root, called afresh on each opening, so no panel
    // pointer is kept here.
    return [this, accessor] {
      InternalUIRootUIPanel* root = Root();
      auto* panel = root ? (root->*accessor)() : nullptr;
      if (panel) panel->Show(true);
      return panel != nullptr;
    };
  };
  // The login panel hands on to the next candidate when its automatic opening closes.
  candidates_[Index(AllAutoUIPanel::LoginUIPanel)] = {
      store([](GameCacheData& c) { return c.LoginOpensByItself(); }),
      [this] {
        InternalUIRootUIPanel* root = Root();
        LoginRewardUIPanel* panel = root ? root->GetLoginRewardUIPanel() : nullptr;
        if (!panel) return false;
        // Set before the panel is shown, so the hand-over is in place whenever it closes. It
        // captures nothing and asks for the instance at that moment, so a panel that closes after
        // the controller has gone does nothing.
        panel->nextAutoPanel = [] {
          if (AutoUIPanelController* sequence = AutoUIPanelController::Instance()) sequence->NextAutoUIPanel();
        };
        panel->Show(true);
        return true;
      }};
  // Only the rule is filled in; with `open` empty, Init leaves this candidate out until
  // SetCandidate supplies both.
  candidates_[Index(AllAutoUIPanel::PlayDiceUIPanel)].qualifies =
      store([](GameCacheData& c) { return c.DiceOpensByItself(); });
  candidates_[Index(AllAutoUIPanel::DailyRewardUIPanel)] = {
      store([](GameCacheData& c) { return c.DailyRewardOpensByItself(); }),
      show(&InternalUIRootUIPanel::GetDailyRewardUIPanel)};
  candidates_[Index(AllAutoUIPanel::PushOrChallengeUIPanel)] = {
      [this] { return isFirstLoading || levelNumber > 1; },
      [this] { return AutoPushOrChallenge(); }};
  candidates_[Index(AllAutoUIPanel::RateUIPanel)].qualifies =
      store([](GameCacheData& c) { return c.RateOpensByItself(); });
}

AutoUIPanelController::~AutoUIPanelController() {
  if (instance_ == this) instance_ = nullptr;
}

InternalUIRootUIPanel* AutoUIPanelController::Root() {
  if (!internalUIRootUI) internalUIRootUI = engine::Ref<InternalUIRootUIPanel>(InternalUIRootUIPanel::Instance());
  return internalUIRootUI.Get();
}

void AutoUIPanelController::SetCandidate(AllAutoUIPanel panel, Candidate candidate) {
  if (!Valid(panel)) {
    engine::Log::Errorf("AutoUIPanelController: {0} is not a pop-up candidate", static_cast<int32_t>(panel));
    return;
  }
  candidates_[Index(panel)] = std::move(candidate);
}

void AutoUIPanelController::Init() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Warning("AutoUIPanelController: no save store; nothing opens by itself");
    return;
  }
  if (cache->GuideInternalStart() == 0 || cache->ChallengeLevelPattern() == 1) return;
  Root();
  number = 0;
  plainSequenceList.clear();
  std::vector<AllAutoUIPanel> order;
  for (const AtuoUIPanel& entry : cache->atuoUIPanel) order.push_back(entry.allAutoUIPanel);
  if (order.empty())
    for (int i = 0; i < kCandidates; ++i) order.push_back(static_cast<AllAutoUIPanel>(i));
  for (AllAutoUIPanel panel : order) {
    if (!Valid(panel)) {
      engine::Log::Warningf("AutoUIPanelController: the configured order names {0}, which is no candidate; skipped",
                            static_cast<int32_t>(panel));
      continue;
    }
    // The push offer or the challenge takes part once either panel exists.
    if (panel == AllAutoUIPanel::PushOrChallengeUIPanel && !openPush && !openChallenge) continue;
    // Rules are asked here, once for the whole list; a panel waiting in the queue is not asked
    // again when its turn comes.
    const Candidate& c = candidates_[Index(panel)];
    if (c.open && c.qualifies && c.qualifies()) plainSequenceList.push_back(panel);
  }
  NextAutoUIPanel();
}

void AutoUIPanelController::NextAutoUIPanel() {
  // Counts calls, including the one from Init. With `count` 2 and three panels listed, Init opens
  // the first, its closing opens the second, and the third call finds 3 > 2 and stops with one
  // entry left in the queue.
  number += 1;
  if (number > count || plainSequenceList.empty()) return;
  const AllAutoUIPanel panel = plainSequenceList.front();
  plainSequenceList.pop_front();
  const Candidate& c = candidates_[Index(panel)];
  if (!c.open || !c.open()) {
    // Nothing opened, so nothing will ask for the next one: the sequence ends here.
    engine::Log::Infof("AutoUIPanelController: pop-up {0} opened nothing; the sequence ends for this home screen",
                       static_cast<int32_t>(panel));
    // Emptied so that a later call for the next panel finds nothing to open.
    plainSequenceList.clear();
  }
}

bool AutoUIPanelController::AutoPushOrChallenge() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return false;
  bool opened = false;
  switch (cache->ChoosePushOrChallenge()) {
    case ChallengeRule::AutoOffer::Push:
      opened = openPush && openPush();
      // The store is told only after a real opening, so an offer that is missing or fails to open
      // is not recorded as shown.
      if (opened) cache->PushOpenedByItself();
      break;
    case ChallengeRule::AutoOffer::Challenge:
      opened = openChallenge && openChallenge();
      if (opened) cache->ChallengeOpenedByItself();
      break;
    case ChallengeRule::AutoOffer::None:
      break;
  }
  if (opened) {
    isFirstLoading = false;
    levelNumber = 0;
  }
  return opened;
}

}  // namespace trilane
