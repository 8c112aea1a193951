/*
 * Drives the home panel shown before a song starts and again when a failed run can be continued.
 * Init or InitDeath takes the song's row and calls Show, which resets what the last song left,
 * then branches on isResurrection into the continue state or the full home with its entries, mode
 * toggle and first-run guide. PlayButtonClick is the way out: it resumes or starts the run and
 * hides the panel. The flags isGuide, isInput, isResurrection and showDelay_ decide whether a tap
 * on play counts. HideUI and ShowUI take the home away and bring it back without a new Show.
 */
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "game/ui/home/NewRoleUIPanel.h"
#include "game/ui/home/RolesUIPanel.h"

#include <string>

#include "game/data/GameCacheData.h"
#include "game/play/LevelRun.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/themes/GameThemeController.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/common/SoundWaveUI.h"
#include "game/ui/framework/UIToggleRoot.h"
#include "game/ui/home/AutoUIPanelController.h"
#include "game/ui/framework/XTimer.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::GameObject;

namespace {
// This lookup and the two below are made afresh at each use, and callers test the result for null
// before using it.
InternalUIController* Hud() { return InternalUIRootUIPanel::CurrentHud(); }

ILevelRun* Run() { return ILevelRun::Current(); }

TokensUIPanel* Tokens() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  return root ? root->GetTokensUIPanel() : nullptr;
}

}  // namespace

// ---- Pure rules ----

std::string InternalStartPlayUIPanel::LevelText(int playLevelNumber) { return engine::Format("Lv.{0}", playLevelNumber); }

// Gives the five level numbers of the strip and how far its bar is filled, a fifth per level.
// Level 7 has a = 2, so the texts are 6 to 10 and the fill is 0.4. Level 10 would give a = 0 and
// is moved to 5, which keeps it at the end of 6 to 10 with a full bar instead of opening the next
// group. Level 0, and a negative one, gives 1 to 5 and an empty bar.
InternalStartPlayUIPanel::LevelStrip InternalStartPlayUIPanel::LevelProgress(int playLevelNumber) {
  int level = playLevelNumber < 0 ? 0 : playLevelNumber;
  // a: the level's place in its group of five (1..5), 0 before the first level.
  int a = level % 5;
  if (a == 0 && level != 0) a = 5;
  LevelStrip strip;
  for (int i = 0; i < 5; ++i) strip.texts[i] = level + i + 1 - a;
  strip.fill = static_cast<float>(a) * 0.2f;
  return strip;
}

// Turns the minutes since the event began into the text of the time left, or nothing once less
// than a minute remains. In the later part of the event, 1500 minutes left are 1 day, 1 hour and 0
// minutes, shown as "1Day 01:00"; with no whole day to show, only the "hh:mm" part is returned.
std::optional<std::string> InternalStartPlayUIPanel::EventCountdownText(int64_t minutesSinceStart) {
  int64_t r = kEventMinutes - minutesSinceStart;
  if (r < 1) return std::nullopt;
  int64_t d = r / 1440;
  int64_t h = (r % 1440) / 60;
  int64_t m = r % 60;
  // The first seven days count to the middle of the event, the rest to its end.
  int64_t shown = r > kEventFirstHalfEnd ? d - 7 : d;
  auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string time = two(h) + ":" + two(m);
  if (shown == 0) return time;
  return std::to_string(shown) + "Day " + time;
}

// The hours are fixed at "00", so only minutes and seconds are worked out: 75 seconds give
// "00:01:15". A negative time counts as 0.
std::string InternalStartPlayUIPanel::TrialText(int seconds) {
  int left = seconds < 0 ? 0 : seconds;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return "00:" + two(left / 60) + ":" + two(left % 60);
}

// A button counts as offered only once something listens to its click. ShowEntry relies on this to
// keep an unconnected entry hidden even when its own condition holds.
bool InternalStartPlayUIPanel::Offered(const engine::Button* button) {
  return button && button->onClick.listenerCount() > 0;
}

void InternalStartPlayUIPanel::ShowEntry(engine::Button* button, bool show) {
  if (button) button->gameObject()->SetActive(show && Offered(button));
}

// ---- Showing ----

void InternalStartPlayUIPanel::TakeSong(const datatable_level* row) {
  // The row is kept as a pointer and ShowDifficulty reads it later, so it must stay alive while
  // the panel shows the song.
  musicInfoItem = row;
  // Without a row the old song's fields are cleared. The empty musicPath then makes Show skip the
  // per-song records and show zero scores and stars.
  if (!row) {
    engine::Log::Error("InternalStartPlayUIPanel: no song to show");
    musicName.clear();
    artMusicName.clear();
    musicPath.clear();
    musicId = 0;
    return;
  }
  musicName = row->musicName;
  artMusicName = row->artName;
  musicPath = row->musicPath;
  musicId = row->id;
}

void InternalStartPlayUIPanel::Init(const datatable_level* row, bool resurrection) {
  TakeSong(row);
  isResurrection = resurrection;
  Show();
}

// Differs from Init in also taking the run's data, whose Progress is handed to the HUD by the
// continue state.
void InternalStartPlayUIPanel::InitDeath(const datatable_level* row, const GameData& data, bool resurrection) {
  TakeSong(row);
  gameData = data;
  isResurrection = resurrection;
  Show();
}

// The common path of both entries. The order matters: what may be left from the previous song is
// switched off first, then the branch for a continued or a new song switches on what applies, and
// the wait that blocks the play button starts last.
void InternalStartPlayUIPanel::Show() {
  GameCacheData* cache = GameCacheData::Instance();
  InternalUIController* hud = Hud();
  TokensUIPanel* tokens = Tokens();
  if (cache) cache->isSettlement = false;
  // These are cleared for both branches, because the continue state does not touch them itself and
  // would otherwise show what the previous song had left.
  ResetTrialBox();
  SetOn(musicCD, false);
  SetOn(roleCD, false);
  SetOn(activitesButton, false);
  SetOn(goActivitesTips, false);
  isReport = false;
  gameObject()->SetActive(true);
  GoldUpdate();
  if (lvText) lvText->text = LevelText(cache ? cache->PlayLevelNumber() : 0);
  SetOn(goTap, false);
  SetOn(goNewTap, false);
  SetOn(goPattern, false);

  // A continued song is still the same play, so its mode is not reported again; a challenge is not
  // reported as normal.
  if (cache && cache->ChallengeLevelPattern() != 1 && !isResurrection) AnalyticsUtility::GameMode("Normal");
  if (cache) cache->ShowBanner(kDescription.banner, musicPath);
  if (!musicPath.empty()) {
    AnalyticsUtility::UserAdd_NewUserLevels(musicPath);
    AnalyticsUtility::UserAdd_LevelsIn(musicPath);
    if (cache) cache->SetLevelsIn(musicPath, 1);
  }

  ShowMilestones();
  if (cache && !musicPath.empty()) cache->SetPlayLevel(musicPath, 1);
  ShowDifficulty();
  SetOn(goAnimator, true);
  imageName.clear();
  if (tokens) tokens->ShowHide(true);

  if (isResurrection)
    ShowContinueState();
  else
    ShowNewSong();

  if (hud) hud->StopButtonHide(false);
  if (musicNameText) musicNameText->text = musicName;
  if (musicArtNameText) musicArtNameText->text = artMusicName;
  if (maxText) maxText->text = engine::Format("{0}", cache && !musicPath.empty() ? cache->GetMaxScore(musicPath) : 0);
  SetBgImageColor();
  gameObject()->SetActive(true);
  // An earlier wait is stopped first, or its end would clear showDelay_ too soon and let a tap
  // through. While showDelay_ is not 0, PlayButtonClick ignores taps.
  StopSequence(showDelay_);
  showDelay_ = XTimer::Timing(*this, engine::TimeMode::Scaled, kShowDelay, [this] { showDelay_ = 0; });
}

void InternalStartPlayUIPanel::ShowMilestones() {
  GameCacheData* cache = GameCacheData::Instance();
  int normal = cache && !musicPath.empty() ? cache->GetNormalPatternStar(musicPath) : 0;
  for (size_t i = 0; i < allNormalStar.size(); ++i) SetOn(allNormalStar[i], static_cast<int>(i) < normal);

  // One row of three icons is shown, chosen by e. With e = 5 the second row is on and the loop
  // runs from icon 3 to icon 4, giving two crowns. With e = 0 the first row is on with no icon
  // lit.
  int e = cache && !musicPath.empty() ? cache->GetEndlessPatternStar(musicPath) : 0;
  for (GameObject* row : allEndlessList) SetOn(row, false);
  for (GameObject* icon : allEndlessStar) SetOn(icon, false);
  // Stars for 1-3, crowns for 4-6, trophies for 7-9; each row shows the icons up to e.
  size_t row = e <= 3 ? 0 : (e <= 6 ? 1 : 2);
  if (row < allEndlessList.size()) SetOn(allEndlessList[row], true);
  for (int i = static_cast<int>(row) * 3; i < e && i < static_cast<int>(allEndlessStar.size()); ++i)
    SetOn(allEndlessStar[i], true);
  int endlessScore = cache && !musicPath.empty() ? cache->GetEndlessPatternScore(musicPath) : 0;
  if (scoreText) scoreText->text = engine::Format("{0}", endlessScore);
  SetOn(goScoreText, endlessScore != 0);
}

void InternalStartPlayUIPanel::ShowDifficulty() {
  // With no song the type is -1, which matches none of the three marks, so all are off.
  int type = musicInfoItem ? musicInfoItem->difficultyType : -1;
  SetOn(goDifficultyNormal, type == 0);
  SetOn(goDifficultyHard, type == 1);
  SetOn(goDifficultyExpert, type == 2);
}

// Shared by the continue state, the guide and the challenge, which all show the home without its
// entries. The play button is left alone, since each of them decides on it separately.
void InternalStartPlayUIPanel::HideStartEntries() {
  SetOn(goStart, false);
  SetOn(setButton, false);
  SetOn(goLevelProgress, false);
  ShowLevelText(false);
  SetOn(loginRewardButton, false);
  SetOn(challengeLevelButton, false);
  SetOn(monopolyButton, false);
  SetOn(playDiceButton, false);
}

void InternalStartPlayUIPanel::ShowContinueState() {
  HideStartEntries();
  // A guide still up from the song's first show would lock the resume tap.
  SetOn(goGuide, false);
  isGuide = false;
  SetOn(playButton, true);
  LabelPlayButton(true);
  SetOn(goBG, true);
  // The blocking background is up and play taps are refused until ShutBG takes it down and sets
  // isInput again.
  isInput = false;
  if (InternalUIController* hud = Hud()) hud->InternalUIStartAnimatorDeath(gameData.Progress, false);
  SetOn(playVideoButton, false);
  // Cleared together with the button, because ShowUI brings the button back from this flag.
  isPlayVideoButton = false;
  if (TokensUIPanel* tokens = Tokens()) tokens->NewShowHide(false);
}

void InternalStartPlayUIPanel::ShowNewSong() {
  GameCacheData* cache = GameCacheData::Instance();
  SetOn(playButton, true);
  LabelPlayButton(false);
  // The song list and the shop are always offered; the shop waits for a running trial to end.
  ShowEntry(musicButton, true);
  ShowEntry(shopButton, !isStartTimer);
  if (goShopRedPoint) goShopRedPoint->SetActive(cache && cache->RoleUnlockRedPoint() == 1);
  if (goMusicRedPoint)
    goMusicRedPoint->SetActive(cache && (cache->MusicUnlockRedPoint() == 1 || cache->GetActivitesMusicInfo()));
  isInput = true;
  SetOn(goBG, false);
  // Settled before the guide is considered, so the mode is back to normal and the heart offer is
  // decided whether or not the guide is up.
  PatternUIToggleRootUpadte();
  if (InternalUIController* hud = Hud()) {
    hud->InternalUIStartAnimatorStart();
    hud->InternalUIStartAnimatorDeath(gameData.Progress, true);
  }

  // The first-run guide, once per process until the first results screen; a guide that is
  // still up when the panel is shown again stays until it is tapped away, and that tap shows
  // what it kept back.
  bool guide = isGuide || (cache && cache->GuideInternalStart() == 0 && !cache->isGuideUI);
  // isGuide has to be tested first: showing the guide sets isGuideUI on the store, so at a second
  // show the other half of the condition is already false and the guide would vanish without being
  // tapped.
  if (guide) {
    if (TokensUIPanel* tokens = Tokens()) tokens->NewShowHide(false);
    SetOn(goGuide, true);
    isGuide = true;
    HideStartEntries();
    if (cache) cache->isGuideUI = true;
  } else {
    SetOn(goGuide, false);
    isGuide = false;
    ShowStartEntries();
  }
  // A replaced song reference opens the song list, once, so the player picks another song.
  if (cache && cache->isMusicDisable) {
    // Cleared before the list is opened, so that a later show does not open it again.
    cache->isMusicDisable = false;
    InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
    if (NewMusicListUIPanel* list = root ? root->GetNewMusicListUIPanel() : nullptr) list->Show();
  }

  // Must follow the guide branch, since ShowStartEntries has just switched on the entries that a
  // challenge hides.
  if (InChallenge()) HideChallengeEntries();
  if (AutoUIPanelController* popups = AutoUIPanelController::Instance()) popups->Init();
}

// Brings out all that a normal home offers. It runs at a show without a guide and again when the
// guide is tapped away, so both ways lead to the same home.
void InternalStartPlayUIPanel::ShowStartEntries() {
  GameCacheData* cache = GameCacheData::Instance();
  if (TokensUIPanel* tokens = Tokens()) tokens->ShowHide(true);
  SetOn(goLevelProgress, true);
  ShowLevelText(true);
  ShowEntry(loginRewardButton, true);
  MonopolyOrPlayDice();
  ShowEntry(challengeLevelButton,
            cache && (cache->IsShowChallengeLevelButton() || cache->GetChallengeLevelMusicStar() < 9));
  ShowLevelProgress();
  ShowEntry(setButton, true);
  SetOn(goStart, true);
  ShowActivitesMusic();
  ShowTrialBox();
}

void InternalStartPlayUIPanel::HideChallengeEntries() {
  HideStartEntries();
  SetOn(goPattern, false);
  SetOn(activitesButton, false);
}

void InternalStartPlayUIPanel::ShowLevelProgress() {
  GameCacheData* cache = GameCacheData::Instance();
  LevelStrip strip = LevelProgress(cache ? cache->PlayLevelNumber() : 0);
  for (size_t i = 0; i < levelText.size(); ++i)
    if (levelText[i]) levelText[i]->text = std::to_string(strip.texts[i]);
  if (progressImage) progressImage->fillAmount = strip.fill;
}

void InternalStartPlayUIPanel::ShowLevelText(bool show) {
  // The level text's whole group is switched when there is one, otherwise the text's own object.
  SetOn(goLevel_ ? goLevel_ : (lvText ? lvText->gameObject() : nullptr), show);
}

int InternalStartPlayUIPanel::ThreeStarSongs() const {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->GetThreeStarNumber() : 0;
}

bool InternalStartPlayUIPanel::InChallenge() const {
  GameCacheData* cache = GameCacheData::Instance();
  return cache && cache->ChallengeLevelPattern() == 1;
}

bool InternalStartPlayUIPanel::IsDayNew() const {
  return StartupHooks::Current().IsDayNew();
}

// Uses the number of songs with three stars to decide two offers separately: the toggle between
// normal and endless, and the video for an extra heart. When the toggle is offered, the store and
// the run are both set to normal, so that they agree with what the toggle shows.
void InternalStartPlayUIPanel::PatternUIToggleRootUpadte() {
  int t = ThreeStarSongs();
  if (OffersModeToggle(t)) {
    SetOn(goPattern, true);
    if (GameCacheData* cache = GameCacheData::Instance()) cache->GamePattern = 0;
    // Back to normal at every show, without reporting a click that the player did not make.
    if (patternUIToggleRoot) patternUIToggleRoot->SetToggleIndex(0);
    if (ILevelRun* run = Run()) run->SelectEndless(false);
  } else {
    SetOn(goPattern, false);
  }
  if (OffersExtraHeart(t)) {
    OfferExtraHeart();
  } else {
    SetOn(playVideoButton, false);
    isPlayVideoButton = false;
  }
}

void InternalStartPlayUIPanel::OfferExtraHeart() {
  SetOn(playVideoButton, true);
  if (playVideoButton) playVideoButton->interactable = true;
  // Remembers that the offer stands, apart from whether the button is visible: HideUI hides the
  // button but leaves this flag, and ShowUI reads it.
  isPlayVideoButton = true;
  AnalyticsUtility::Track_Ads_Show("AdEnergy", musicPath);
}

// The player's own choice, so unlike the reset at a show it is reported as a click. Index 1 is
// endless and any other index counts as normal; the store and the run are told together.
void InternalStartPlayUIPanel::PatternToggleSelect(int index) {
  if (GameCacheData* cache = GameCacheData::Instance()) cache->GamePattern = index;
  if (ILevelRun* run = Run()) run->SelectEndless(index == 1);
  const char* mode = index == 1 ? "Endless" : "Normal";
  AnalyticsUtility::Track_Home_Click(mode);
  AnalyticsUtility::GameMode(mode);
}

void InternalStartPlayUIPanel::HideUI() {
  // The shop previews its themes on the background the song card would cover.
  SetOn(goSongCard, false);
  SetOn(goStart, false);
  SetOn(playButton, false);
  SetOn(setButton, false);
  SetOn(goLevelProgress, false);
  SetOn(loginRewardButton, false);
  SetOn(challengeLevelButton, false);
  SetOn(goPattern, false);
  SetOn(goAnimator, false);
  SetOn(activitesButton, false);
  SetOn(playVideoButton, false);
  SetOn(monopolyButton, false);
  SetOn(playDiceButton, false);
}

// Undoes HideUI from the current state instead of from a saved copy, so an entry whose condition
// has changed in the meantime comes back as it should be now.
void InternalStartPlayUIPanel::ShowUI() {
  SetOn(goSongCard, true);
  SetOn(goAnimator, true);
  SetOn(playButton, true);
  // The continue state has only the card and the play button, so the home's entries stay hidden.
  if (isResurrection) return;
  GameCacheData* cache = GameCacheData::Instance();
  SetOn(goStart, true);
  ShowEntry(setButton, true);
  SetOn(goLevelProgress, true);
  ShowEntry(loginRewardButton, true);
  ShowEntry(challengeLevelButton, cache && cache->GetChallengeLevelMusicStar() <= 8);
  SetOn(goPattern, ThreeStarSongs() > 2);
  ShowEntry(activitesButton, activitesMusic != nullptr);
  if (cache && Offered(playDiceButton)) ShowEntry(playDiceButton, PlayDiceButtonLive());
  SetOn(playVideoButton, isPlayVideoButton);
}

// Type 1 is the song list's red dot; any other value means the shop's.
void InternalStartPlayUIPanel::HideRedPoint(int type) { SetOn(type == 1 ? goMusicRedPoint : goShopRedPoint, false); }

void InternalStartPlayUIPanel::Ads_Show() {
  // Reported once for each show, as Show resets the flag.
  if (isReport) return;
  isReport = true;
  AnalyticsUtility::Track_Ads_Show("AdUnlockLevel1", musicPath);
}

void InternalStartPlayUIPanel::GoldUpdate() {
  if (TokensUIPanel* tokens = Tokens()) tokens->CurrencyData();
}

// ---- Play ----

void InternalStartPlayUIPanel::Hide() {
  if (GameCacheData* cache = GameCacheData::Instance()) cache->HideBanner();
  if (InternalUIController* hud = Hud()) hud->InternalUIStartAnimator();
  // Switching the panel off also runs OnDisable, which clears a wait that is still pending.
  gameObject()->SetActive(false);
  if (TokensUIPanel* tokens = Tokens()) tokens->NewShowHide(false);
  ReleaseLoadIcon(imageName);
}

void InternalStartPlayUIPanel::PlayButtonClick() {
  // Taps are refused in turn while the show delay runs, while the guide is up and, for a continued
  // song, while the blocking background is up. Past these checks a continued song resumes its run,
  // and any other starts a new one.
  if (showDelay_ != 0) return;
  SoundWaveUI::HideShown();
  if (isGuide) return;
  if (isResurrection) {
    if (!isInput) return;  // the blocking background is still up
    // Cleared before the run goes on, so the panel no longer counts as continuing a song.
    isResurrection = false;
    // The run starts the invincibility countdown on the HUD as the song resumes.
    if (ILevelRun* run = Run())
      run->GoOnAfterRevive();
    else
      engine::Log::Error("InternalStartPlayUIPanel: no level run to resume the song");
    Hide();
    return;
  }
  GameCacheData* cache = GameCacheData::Instance();
  if (cache && !musicPath.empty()) cache->SetLevelStartSum(musicPath);
  ILevelRun* run = Run();
  // A challenge is played in endless mode, which has to be chosen before StartPass begins the run.
  if (run && InChallenge()) run->SelectEndless(true);
  AnalyticsUtility::Track_Level_Start(musicPath, IsDayNew());
  ++plays_;
  // The role panels can lie open over the home, so they are closed before the run starts.
  if (newRoleUIPanel && newRoleUIPanel->IsPanelShown()) newRoleUIPanel->CloseButton();
  if (rolesUIPanel && rolesUIPanel->IsPanelShown()) rolesUIPanel->CloseButton();
  if (run)
    run->StartPass();
  else
    engine::Log::Error("InternalStartPlayUIPanel: no level run to start the song");
  Hide();
}

void InternalStartPlayUIPanel::ShutBG() {
  SetOn(goBG, false);
  isInput = true;
}

void InternalStartPlayUIPanel::GuideButtonClick() {
  SetOn(goGuide, false);
  isGuide = false;
  // The home as any later show has it: what the guide kept back comes out.
  ShowStartEntries();
  // Needed after ShowStartEntries, which would otherwise leave the entries showing during a
  // challenge.
  if (InChallenge()) HideChallengeEntries();
}

engine::Vector3 InternalStartPlayUIPanel::GetStartLovePos() const {
  return loveTransform ? loveTransform->transform.position() : engine::Vector3{};
}

// ---- Extra heart ----

void InternalStartPlayUIPanel::ExtraHeartVideo(GameObject* noVideoHint) {
  // The callbacks are given the panel as an argument and do not capture it. The hint comes from
  // the caller, so each place that offers the video can flash its own; Flash accepts null.
  RewardedOffer::Play<InternalStartPlayUIPanel>(
      *this, {RewardADScene::Add_Hp, "AdEnergy", musicPath, "InternalStartPlayUIPanel", "for the extra heart"},
      {[](InternalStartPlayUIPanel& p) { p.PlayVideoRewards(); },
       [noVideoHint](InternalStartPlayUIPanel& p) { p.Flash(noVideoHint); }, {}, {}, {}});
}

// Pays the heart to both the HUD and the run. The button stays where it is but can't be pressed
// again; PlayVideoButtonHide or the next offer makes it pressable once more.
void InternalStartPlayUIPanel::PlayVideoRewards() {
  SetOn(goAd, false);
  if (playVideoButton) playVideoButton->interactable = false;
  InternalUIController* hud = Hud();
  ILevelRun* run = Run();
  if (hud) hud->HPInit(1, true);
  if (run) run->AddHeart();
  if (hud) {
    hud->isEnergy = true;
    // Read after AddHeart, so the HUD takes the run's count with the new heart in it. With no run,
    // the HUD adds one to its own count.
    hud->energy = run ? run->Record().hp : hud->energy + 1;
  }
  isPlayVideoButton = false;
}

void InternalStartPlayUIPanel::PlayVideoButtonHide() {
  SetOn(playVideoButton, false);
  if (playVideoButton) playVideoButton->interactable = true;
}

void InternalStartPlayUIPanel::Flash(GameObject* hint) {
  if (!hint) return;
  // Off and then on, so a hint that is already showing starts again.
  hint->SetActive(false);
  hint->SetActive(true);
}

// ---- Frame ----

void InternalStartPlayUIPanel::Update() {
  float dt = engine::Time::deltaTime();
  UpdateEvents(dt);
  UpdateTrial();
}

// The engine ends every wait of a panel that is switched off.
void InternalStartPlayUIPanel::OnDisable() { showDelay_ = 0; }

}  // namespace trilane
