#pragma once
// The home panel (panel slot 1). Between songs it lies over the lanes of the song about to be
// played and shows that song (title, artist, best score, difficulty, stored milestones for normal
// and endless play), the player's level with its five-level strip, the currency bar and the entry
// buttons with their red points and countdowns. Play (`playButton`, drawn under the song card)
// starts the song; in the continue state after a granted revive the same button, labelled
// "TAP TO CONTINUE", resumes it once the rewind has settled (ShutBG). While the panel is up the
// level runner ignores touches on the lanes.
//
// Times: Play's wait after every show (kShowDelay, a timed step of the panel) and the event and
// trial countdowns run on the scaled frame time, the flying icons on tweens; dates come from the
// engine clock. Event dates are the save store's "{0}_{1}_{2}" texts, meaning local midnight of
// that day.
//
// Entries whose panels are not part of the game yet (song list, theme shop, settings, login
// reward, challenge, board and dice events) are hidden: an entry button shows only once it is
// bound to open its panel (has a click listener), and an event that cannot be opened starts no
// event clock. Main thread only; the panel root owns the panel.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/play/GameData.h"
#include "game/ui/UIPanel.h"
#include "platform/engine/core/DateTime.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/render/DrawList.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

struct datatable_level;
class NewRoleUIPanel;
class RolesUIPanel;
class UIToggleRoot;

class InternalStartPlayUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // The five texts of the level strip (positions 0-4) and its fill (0..1).
  struct LevelStrip {
    std::array<int, 5> texts{};
    float fill = 0;
  };
  static constexpr float kShowDelay = 0.5f;
  static constexpr int kEventMinutes = 20160;        // an event lasts 14 days
  static constexpr int kEventFirstHalfEnd = 10079;   // above this many minutes left: first 7 days
  static constexpr float kEventRefreshSeconds = 5;
  static constexpr float kFlyingIconSeconds = 1.5f;

  // Builds the panel from its layout (the panel template calls it).
  void Build();
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Takes the song (a null row is logged and shows an empty card), then Show().
  void Init(const datatable_level* musicInfoItem, bool isResurrection);
  // The continue state after a granted revive: also keeps the run's record, then Show().
  void InitDeath(const datatable_level* musicInfoItem, const GameData& data, bool isResurrection);
  void Show();
  void Hide();
  void PlayButtonClick();
  // The rewind has settled: the blocking background goes and the continue tap is accepted.
  void ShutBG();
  // The theme of the player (the store's default when unset) on the theme controller and the
  // HUD's stage list, and its analytics scene.
  void InitGameData();
  void ResetThemeData();
  engine::Vector3 GetStartLovePos() const;
  // The HUD's bought heart has started its flight: the extra-heart button goes, clickable again.
  void PlayVideoButtonHide();
  // The role-trial panel started a trial with `second` seconds left: the trial box counts it
  // down.
  void SetUpdateRoleTrialTime(int second);
  // The event buttons; the board and dice panels call them when they close.
  void MonopolyOrPlayDice();
  void Monopoly();
  void PlayDice();
  // The theme shop hides and restores the home buttons when it opens and closes.
  void HideUI();
  void ShowUI();
  // The shop button: the theme shop opens over this panel.
  void ShopButtonClick();
  void TrialRoleButtonClick();
  void RolesButtonClick();
  // The home shade wears the theme in use's start colour, keeping its own alpha.
  void SetBgImageColor();
  // 1: the song red point; anything else: the shop red point.
  void HideRedPoint(int type);
  // A flying icon to the song (shop) button, whose red point shows when it lands.
  void MusicAnimator();
  void RoleAnimator();
  // Loads the song icon of `name` (its musicPath) into `image`, which must live as long as this
  // panel (the panels' own images do); failures leave the picture as it was.
  void IconImage(const std::string& name, engine::Image* image);
  void ReleaseLoadIcon(const std::string& key);
  // Reports the song list's video-unlock offer once per show.
  void Ads_Show();
  // Opens the song list.
  void MusicButtonClick();
  void GoldUpdate();
  // The mode toggle's selection: 0 normal, 1 endless.
  void PatternToggleSelect(int index);
  // The extra heart bought by video.
  void PlayVideoRewards();
  // The event song granted by video.
  void PlayVideoActivitesRewards();

  // Pure rules, for the panel and its tests.
  static std::string LevelText(int playLevelNumber);
  static LevelStrip LevelProgress(int playLevelNumber);
  // The event button's text `minutesSinceStart` whole minutes after the event began; none when
  // the event is over.
  static std::optional<std::string> EventCountdownText(int64_t minutesSinceStart);
  // "00:mm:ss" of a trial with `seconds` left.
  static std::string TrialText(int seconds);
  // What t songs with three or more milestones unlock: the mode toggle (t >= 3) and the
  // extra-heart offer (t >= 2).
  static bool OffersModeToggle(int threeStarSongs) { return threeStarSongs >= 3; }
  static bool OffersExtraHeart(int threeStarSongs) { return threeStarSongs >= 2; }

  // Song shown.
  const datatable_level* musicInfoItem = nullptr;  // the level table's row; null for none
  std::string musicName;
  std::string artMusicName;
  std::string musicPath;
  int musicId = 0;
  GameData gameData;

  bool isResurrection = false;
  bool isInput = false;
  bool isGuide = false;
  bool isPlayVideoButton = false;
  bool isReport = false;
  bool isMonopoly = false;
  engine::DateTime dateTimeMonopoly;
  float timerNumber = 0;
  bool isPlayDice = false;
  engine::DateTime dateTimePlayDice;
  float timerPlayDiceNumber = 0;
  bool isStartTimer = false;
  int64_t trialNumber = 0;  // seconds left of the running trial, as the store last answered
  const datatable_level* activitesMusic = nullptr;
  std::string imageName;
  NewRoleUIPanel* newRoleUIPanel = nullptr;  // the theme shop, once opened from here
  RolesUIPanel* rolesUIPanel = nullptr;      // the roles panel, once opened from here

  // Widgets (object names equal the field names).
  engine::Image* bgImage = nullptr;
  engine::Text* musicNameText = nullptr;
  engine::Text* musicArtNameText = nullptr;
  engine::Text* maxText = nullptr;
  engine::GameObject* goDifficultyNormal = nullptr;
  engine::GameObject* goDifficultyHard = nullptr;
  engine::GameObject* goDifficultyExpert = nullptr;
  std::vector<engine::GameObject*> allNormalStar;   // 3
  std::vector<engine::GameObject*> allEndlessList;  // star, crown and trophy rows
  std::vector<engine::GameObject*> allEndlessStar;  // 9: stars 0-2, crowns 3-5, trophies 6-8
  engine::GameObject* goScoreText = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* lvText = nullptr;
  engine::GameObject* goLevelProgress = nullptr;
  std::array<engine::Text*, 5> levelText{};
  engine::Image* progressImage = nullptr;
  engine::GameObject* goStart = nullptr;
  engine::GameObject* goSongCard = nullptr;  // hidden while the theme shop is open
  engine::Button* playButton = nullptr;
  engine::Button* musicButton = nullptr;
  engine::Button* shopButton = nullptr;
  engine::Button* setButton = nullptr;
  engine::Button* loginRewardButton = nullptr;
  engine::Button* challengeLevelButton = nullptr;
  engine::Button* activitesButton = nullptr;
  engine::Image* activitesMusicHead = nullptr;
  engine::Text* activitesMusicName = nullptr;
  engine::GameObject* goActivitesTips = nullptr;
  engine::Button* monopolyButton = nullptr;
  engine::Text* monopolyText = nullptr;
  engine::Button* playDiceButton = nullptr;
  engine::Text* playDiceText = nullptr;
  engine::Button* playVideoButton = nullptr;
  engine::GameObject* goAd = nullptr;
  engine::Button* goAdButton = nullptr;
  engine::Button* goAdReturnButton = nullptr;
  engine::GameObject* goGuide = nullptr;
  engine::Button* guideButton = nullptr;
  engine::GameObject* goTrialRole = nullptr;
  engine::Button* goTrialRoleButton = nullptr;
  engine::Text* goTrialRoleText = nullptr;
  engine::Button* rolesButton = nullptr;  // the roles panel, where the trial box stood once it is done
  engine::GameObject* goShopRedPoint = nullptr;
  engine::GameObject* goMusicRedPoint = nullptr;
  engine::GameObject* goTap = nullptr;
  engine::GameObject* goNewTap = nullptr;
  engine::GameObject* goPattern = nullptr;
  UIToggleRoot* patternUIToggleRoot = nullptr;
  engine::GameObject* loveTransform = nullptr;
  engine::GameObject* musicCD = nullptr;
  engine::GameObject* roleCD = nullptr;
  engine::GameObject* stratAnimator = nullptr;
  engine::GameObject* endMuaicAnimator = nullptr;
  engine::GameObject* endRoleAnimator = nullptr;
  engine::GameObject* goAnimator = nullptr;
  engine::GameObject* goBG = nullptr;

  int playPressCount() const { return plays_; }
  // Icons held, by asset address.
  bool HoldsIcon(const std::string& key) const;

 private:
  void TakeSong(const datatable_level* row);
  void ShowMilestones();
  void ShowDifficulty();
  // The start group, level strip and text, and the settings, login, challenge and event entries:
  // what the continue state, the first-run guide and a challenge all put away.
  void HideStartEntries();
  // What a new song's home shows once nothing lies over it, each part by its rule: the currency
  // bar, the level with its strip, the start group, the settings, login, challenge, board and
  // dice entries and the event-song button. Used by the show and by the tap that puts the
  // first-run guide away.
  void ShowStartEntries();
  // What a challenge leaves out of the home: the start entries, the mode toggle and the event
  // song; the song card and Play stay.
  void HideChallengeEntries();
  // Play's label and shape: "PLAY", or "TAP TO CONTINUE" in the continue state.
  void LabelPlayButton(bool resume);
  void ShowContinueState();
  void ShowNewSong();
  void ShowLevelProgress();
  // lvText with its pill.
  void ShowLevelText(bool show);
  void PatternUIToggleRootUpadte();
  void OfferExtraHeart();
  void ExtraHeartVideo(engine::GameObject* noVideoHint);
  void ShowActivitesMusic();
  void ActivitesButtonClick();
  void GuideButtonClick();
  // An entry button shows only when `show` and it opens something: a button is bound (has a
  // click listener) exactly when this panel can open the entry's panel.
  static bool Offered(const engine::Button* button);
  static void ShowEntry(engine::Button* button, bool show);
  // Shared by the board and dice buttons: the set-up and the countdown refresh.
  struct EventSlot;
  void SetUpEvent(const EventSlot& slot);
  void RefreshEvent(const EventSlot& slot);
  // Whether the event's button would show now (inside its window, time left); stores nothing.
  static bool EventButtonLive(const EventSlot& slot);
  bool PlayDiceButtonLive();
  EventSlot DiceSlot();
  EventSlot MonopolySlot();
  void UpdateEvents(float dt);
  // The role-trial box (InternalStartPlayUIPanelTrial.cpp): the offer while none was made, the
  // countdown of a running trial on the store's clock, and its end.
  void ResetTrialBox();
  void ShowTrialBox();
  void UpdateTrial();
  void StopTrialCountdown();
  void FlyIcon(engine::GameObject* icon, engine::GameObject* end, engine::GameObject* redPoint);
  static void SetOnButton(engine::Button* button, bool on);
  void Flash(engine::GameObject* hint);
  int ThreeStarSongs() const;
  bool InChallenge() const;
  bool IsDayNew() const;


  engine::GameObject* goLevel_ = nullptr;  // the pill behind lvText
  engine::Text* playText_ = nullptr;       // playButton's label
  int plays_ = 0;
  // Play's wait after a show, while it runs (0: none). Hiding the panel ends it; every show starts
  // it over.
  engine::SequenceId showDelay_ = 0;
};

}  // namespace trilane
