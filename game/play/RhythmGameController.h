#pragma once
// The level runner of the level scene (one per scene; Instance() set when made, cleared when
// destroyed). It loads a song's choreography through the asset catalogue, builds the chart, spawns
// and moves the notes, reads touches and judges them, and runs a pass from the lead-in to the
// result. Everything runs on the main thread.
//
// Units: chart times are samples of the song at the choreography's rate (SampleRate()); play-field
// distances are world units along z (up the screen); speeds are world units per second; lead-in
// and delays are seconds of scaled game time, so they freeze while the game is paused.
//
// The screens talk to it as an ILevelRun: commands in, events out (LevelRun.h). Its code is split
// by concern: RhythmGameController.cpp (set-up, loading, the per-frame order, the pass and the
// run's commands), ...Chart.cpp (the chart, built by ChartBuilder, and the theme schedule),
// ...Spawn.cpp (pools, spawning, timing), ...Input.cpp (touches, lane keys, auto-play),
// ...Judge.cpp (what a hit or a miss does to the run's record), ...Revive.cpp (death, rewind and
// revive). Where the run stands is one RunPhase (RunPhase.h), moved only through EnterPhase. It
// knows no screen: they follow its events.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GameEnums.h"
#include "game/data/datatable_level.h"
#include "game/play/ChangeThemeSample.h"
#include "game/play/ChartBuilder.h"
#include "game/play/GameData.h"
#include "game/play/JudgmentLog.h"
#include "game/play/LevelRun.h"
#include "game/play/LongPressType.h"
#include "game/play/NewChartEvent.h"
#include "game/play/RunPhase.h"
#include "game/play/RunRecord.h"
#include "game/play/RunSettings.h"
#include "platform/catalog/Handle.h"
#include "platform/catalog/LoadedFile.h"
#include "platform/choreography/Choreographer.h"
#include "platform/choreography/MusicPlayer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Templates.h"
#include "platform/pool/PoolRegistry.h"

namespace engine {
class Camera;
class GameObject;
class RandomSource;
}  // namespace engine

namespace trilane {

struct LevelFailReport;
class LaneController;
class NoteObject;
class RhythmLine;

class RhythmGameController : public engine::Behaviour, public ILevelRun {
 public:
  RhythmGameController();
  ~RhythmGameController() override;
  static RhythmGameController* Instance() { return instance_; }
  // The program's settings for every run (start-up sets them; the defaults until it does).
  static void Configure(RunSettings settings) { settings_ = std::move(settings); }
  static const RunSettings& Settings() { return settings_; }

  void Update() override;
  void OnDestroy() override;

  // ---- Commands of the level run ----
  void SelectEndless(bool endless) override { SetIfiniteMode(endless); }
  void StartPass() override { StartLevel(); }
  void GoOnAfterRevive() override;
  void AddHeart() override { record_.hp += 1; }
  void Pause() override;
  void Resume() override;
  void Quit() override;
  void Restart() override;
  const RunRecord& Record() const override { return record_; }

  // ---- Scene objects (set by the level scene's builder) ----
  engine::Camera* mainCamera = nullptr;
  // Note templates: 0 the tap (NoteTap), 1 the hold (NoteLongPress).
  std::vector<std::pair<std::string, engine::TemplateFactory>> noteObjs;
  engine::GameObject* actNotesParent = nullptr;
  std::vector<LaneController*> noteLanes;  // only the first spawns, for all three lanes
  RhythmLine* rhythmLine = nullptr;
  engine::GameObject* lanesNode = nullptr;  // its z is where travel time is measured from
  // Where a Great hit shows, per lane (the Great effect).
  std::vector<engine::GameObject*> noteGreatItem;
  // The coin-tap effects of the coin shower, one per lane.
  std::vector<engine::GameObject*> goldClickTapAnimator;

  // ---- Set-up and run ----
  // Called once by the scene travel's finish, with the level scene active.
  void Init();
  void InitPools();
  void LoadMusic();
  // The catalogue's decoder of a song (worker thread): the choreography and the audio clip it
  // names, decoded. Null, with `error` naming what is wrong, for a malformed chart or a clip that
  // cannot be read or decoded; a clip cut short plays up to its last whole frame (logged).
  static std::shared_ptr<choreo::Choreography> DecodeChart(const catalog::LoadedFile& file, std::string& error);
  void GoNextLevel();
  void RestartLevel();
  void UnloadLevel();
  void StartLevel();
  void SetIfiniteMode(bool isIfinite);
  void SpeedUpAndStart();
  void Pause(bool pause);
  // The player quit the paused pass: it ends where it stands. The music stops, the runner's
  // pending steps (an endless replay's waits, the wait before the coin shower) are dropped, touches
  // stop, and time runs again for what follows (a restart or the results).
  void QuitPass();
  // The results have been left: the next song loads (the one the save store has chosen).
  void PlayNext() override { GoNextLevel(); }
  void Stop();
  void ShowResult() override;
  void RefreshVolume() {}
  void RefreshVibration();
  // Runs `action` after `time` seconds of scaled game time, unless the pass ends or a new one
  // starts first (both call off the runner's waits).
  void StartDelay(float time, std::function<void()> action);

  const datatable_level* CurrentMusicInfo() const override;
  bool Playing() const override { return RunPhasePlays(phase_); }
  // Where the run stands.
  RunPhase Phase() const { return phase_; }
  // Notes fall on the play field: a pass runs, not paused, and no death or revive wait holds it.
  // No banner is shown then.
  bool NotesFalling() const {
    return !paused && (phase_ == RunPhase::LeadIn || phase_ == RunPhase::Playing || phase_ == RunPhase::Succeeded);
  }
  int Score() const { return record_.score; }
  float SpeedUp() const;
  float MusicSpeed() const;
  bool InfiniteModeEnable();
  int SpeedUpLevel() const { return speedUpIdx; }
  const std::vector<std::string>& MissTimes() const { return record_.missTimes; }
  bool GetIsSuccess() const { return phase_ == RunPhase::Succeeded || phase_ == RunPhase::Won; }
  float GetMusicProgress() const { return MusicProgress; }
  bool IsLoadingSong() const { return phase_ == RunPhase::Loading; }
  float LevelSpeed() const { return levelSpeed; }
  bool IfiniteMode() const { return ifiniteMode; }
  int FuHuoNumber() const { return record_.revives; }
  bool IsInvincible() const { return isInvincible; }
  int HP() const { return record_.hp; }
  const GameData& CurrentGameData() const override { return currentGameData; }
  choreo::Choreographer& Library() { return *choreographer; }
  choreo::MusicPlayer& Player() { return *musicPlayer; }
  engine::AudioSource& Audio() { return *audioCom; }

  // ---- Chart ----
  // Builds the chart of the current song. A chart that runs past its audio (no end mark, or an
  // end mark after the clip's end, as in a clip cut short) ends with the audio: its end sample is
  // the clip's end, the notes that end after it are left out, and the pass ends when the clip has
  // played out (all logged).
  void InitializeEvents();
  std::shared_ptr<const choreo::Choreography> GetChart() const;
  void ResetHappyTime();
  void SetChangeTheme(int sample, bool end);
  void UpdateHappyTime();
  void PreChangeTheme();
  void OnChangeTheme();
  void UpdateLevelSpeed(int start, int end);
  ChangeThemeSample* curChangeSample();
  void OnMusicEvent(const choreo::ChoreoEvent& evt);
  void OnMusicFinish();
  const std::vector<NewChartEvent>& NewEvents() const { return allNewEvents; }
  int ChangeThemeNumber() const override { return changeThemeNumber; }
  int EndSample() const { return endSample; }
  int ThemeChangeNumber() const { return themeChangeNumber; }

  // ---- Spawning and timing ----
  void CheckSpawnNext();
  double GetSecsToTarget() const;
  int GetSpawnSampleOffset() const;
  float NoteSpeed() const { return levelSpeed * SpeedUp(); }
  int DelayedSampleTime() const;
  int SampleRate() const;
  int CurSampleTime() const;
  NoteObject* GetFreshNoteObject(int val);
  void ReturnNoteObjectToPool(NoteObject* obj);
  void AddNoteObjects(NoteObject* no);
  void RemoveNoteObjects(NoteObject* no);
  const std::vector<NoteObject*>& NoteObjectsEvent() const { return noteObjectsEvent; }
  // Every note copy now out of its pool (judged or not), for the rewind and for tests.
  std::vector<NoteObject*> LiveNotes() const;
  int PendingEventIdx() const { return pendingEventIdx; }

  // ---- Input and judgment ----
  void UserInputAndroid();
  NoteObject* ClickRayCheck(engine::Vector2 screenPos, int fingerId, bool isAndroid);
  // A lane key went down: the unjudged note of `lane` nearest the line, if the key reaches it
  // (RhythmLine::KeyGrade at the running note speed), is hit as a touch at the judgment point
  // would hit it; a hold is then held by the key's finger. The note hit, or none.
  NoteObject* LaneKeyCheck(int lane, int fingerId);
  void ClickRayCheckGold(engine::Vector2 screenPos);
  void GoldClickAnimator(int number, float vecZ) override;
  void OnMatch(RhythmItmeType t, ComboType combo, NoteObject* note);
  void OnMiss(RhythmItmeType t, LongPressType l, NoteObject* note);
  void OutScreenMiss(NoteObject* note);
  void UpdateHP(int val, RhythmItmeType t, NoteObject* note);
  void NoteGreatShow(int track, float vecZ);
  void NotePrefectShow(int track, float vecZ);
  void NewAuto();
  void PlayHitSound();
  // The soft vibration of a hit, unless the player has turned vibration off.
  void HitImpulse();
  static constexpr float kHitImpulseStrength = 0.5f;
  // Audio time of the song, seconds.
  float AudioTime() const;
  // Keeps a hit's offset in the run's record and writes the judgment to the judgment log, if any.
  void LogJudgment(const NoteObject& note, const char* kind, ComboType grade);
  // The music clock's sample (DelayedSampleTime's scale, fractional) at a stamp on the frame
  // stamp's clock: the sample the notes were last placed at for the last frame's stamp or before,
  // this frame's clock for its stamp or after, and in between as far as the stamp lies between
  // the two. Touches are judged there.
  double SampleAtStamp(double stamp) const;
  // The frame stamp at which the music clock read `sample`, between the last placement and now.
  double StampAtSample(double sample) const;
  // The sample the judgment being made is made at (a touch's, auto-play's included).
  double JudgmentSample() const;
  int Combo() const { return record_.combo; }

  // ---- Death: the music rewinds under the fatal note, then the death panel offers a revive, or the
  // song starts over when no revive is left (or there is no death panel) ----
  void Zhun_Bei_Fu_Huo(NoteObject* note);
  bool KeYiFuHuo() const;
  void Level_Fail(bool isDouble);
  int GetStar() const;
  // A granted revive: the music goes back two seconds (the part before the start becomes lead-in),
  // the played notes are cleared and the run waits, paused, for ReviveStart. Refused (logged)
  // when no death is waiting for one.
  void Revive() override;
  // Play pressed after a revive: the song goes on with invincibility (pressed before the revive's
  // rewind has settled, once it has). Refused (logged) when no revive is waiting.
  void ReviveStart();
  void ResurrectionResetData();
  void ResetData();
  // A death whose rewind or panel is running and not yet revived or restarted.
  bool IsDeathPending() const { return phase_ == RunPhase::Dying || phase_ == RunPhase::Offered; }
  // Notes are judged (hit, missed, held to their end) only while this is true: from the frame of
  // a death until play resumes after its revive (or the song starts over), nothing is; nor once
  // the pass has been won (its end mark passed, or its clip played out), so that a note still on
  // its way cannot kill a player who has already won.
  bool IsJudging() const { return phase_ == RunPhase::LeadIn || phase_ == RunPhase::Playing; }
  // A revive done, waiting for ReviveStart (or for its rewind to settle after it).
  bool IsReviveWaiting() const {
    return phase_ == RunPhase::ReviveSettling || phase_ == RunPhase::ReviveGoingOn || phase_ == RunPhase::ReviveReady;
  }
  // The revive's rewind has settled (three frame ends after Revive): Play may resume the song.
  bool IsReviveReady() const { return phase_ == RunPhase::ReviveReady; }
  float InvincibleTimeLeft() const { return invincibleTimeLeft; }

  // ---- State (public fields, as the panels read them) ----
  bool TouchEnable = false;
  bool isGoldClick = false;
  bool P = true;  // notes move by frame time (true) or by the music clock (false)
  // The theme change's speed ramp: it runs between a change's first mark and its start
  // (isStartPlay) only while the pass has not passed a change's start since Play or a revive
  // (isStartLevel).
  bool isStartLevel = false;
  bool isStartPlay = false;
  bool outScreen = false;
  float FailMusicTime = 0;
  NoteObject* CurMiss = nullptr;
  bool MuteVibration = false;
  bool isInvincible = false;
  // The kind of note that caused the last death (None before one).
  RhythmItmeType LastDeathType() const { return deathType_; }

 private:
  friend class RhythmGameControllerTestAccess;

  // Set-up steps of a load.
  // The chart is in: the loading screen stays until kLoadSettleSeconds have passed since the load
  // began (scaled time) before the song is set up, and its bar spends its part from
  // kSettleBarFrom on what is left of that moment, so that it is full only as the screen goes.
  // `load` is the load it belongs to; a later load makes it moot.
  void SettleThenFinish(std::shared_ptr<choreo::Choreography> asset, int load);
  void LoadFinish(const std::shared_ptr<choreo::Choreography>& asset);
  // A song that cannot be loaded. The first failure offers a retry ("Try again": the last song
  // that loaded, or the guide song). When the retry fails too, another song is offered: the next
  // of the rotation that has not failed in this session; once the player takes it, the rotation is
  // walked on by itself past every song that fails. When none is left, the notice says that the
  // song files are damaged and how to repair them, and its button closes the game. A load that
  // succeeds ends the recovery. Everything is logged.
  void LoadFailed(const std::string& key, std::uint64_t size, const catalog::LoadError& error);
  void ShowSongFilesDamaged();
  // Sends the notice to the loading screen; false when nothing shows it.
  bool ShowLoadFailure(const LoadNotice& notice);
  // Sets a pass up (passReset); true when a screen will start it with Play.
  bool InitGame();
  void LoadMusicFinish(bool awaitsPlay);
  void InitializeLeadIn();
  // See InitializeEvents: fits a chart that runs past its audio to the audio.
  void EndWithTheAudio(bool hasEndMark);
  void UpdateProgress();
  void ResetMusic(bool resetcombo);
  void StartAudio(float overshootSeconds);
  void MakeHitSound();
  int StartingHp() const;
  // Tells the screens whether the pass's play time runs (playClockChanged).
  void SetPlayClock(bool running) { playClockChanged.Emit(running); }
  // Waits for Play where a screen said at the pass's set-up that it starts it (`awaitsPlay`);
  // else the pass starts at once.
  void AwaitPlay(bool awaitsPlay);
  // Moves the run to `to` if the phase table allows it from where it stands; else logs the
  // refused step and leaves the phase. True when the run is in `to` now.
  bool EnterPhase(RunPhase to);

  // Offers a revive for the death (the died event); false when nothing offers one.
  bool DeathPanelShow();
  // Counts the invincibility down by game time.
  void UpdateInvincible(float dt);
  bool GuideWithoutScore() const;

  // Each pass starts the song's theme over: the stage cursor back to the first stage, low tide.
  void HomeResetThemeData();
  // The pass ends with its results: `finished` is sent with the run's record (without a listener
  // the result is logged). `afterInterstitial` for a won pass, whose results wait for an
  // interstitial in front of them.
  // True when something put the results on screen.
  bool Finish(const GameData& data, bool afterInterstitial);
  // The hit effect of a lane at world z.
  void ShowHitEffect(int track, float z, ComboType grade);
  // A counted miss shows "Miss" over its lane and the lane's miss effect at the judgment point.
  void ShowMiss(int track);
  // Judges a chosen note: a tap at once, a hold from world z `touchZ`, held by `fingerId` for
  // touch input.
  void Hit(NoteObject* note, float touchZ, int fingerId, bool isAndroid);

  static inline RhythmGameController* instance_ = nullptr;
  static inline RunSettings settings_;

  // Chart.
  std::vector<NewChartEvent> allNewEvents;
  std::vector<NewChartEvent> placedScratch_;  // the chart before the last placement, kept for its storage
  // The track of readChart_ as read (a chart's events never change): a rebuild of the same chart
  // reads it once. Held weakly, so an unloaded chart is not kept for it.
  std::weak_ptr<const choreo::Choreography> readChart_;
  ChartBuilder::Marks readMarks_;
  std::vector<ChangeThemeSample> changeSamplesList;
  int curThemeTimeIdx = 0;
  int themeChangeNumber = 0;
  int changeThemeNumber = 0;
  // The lane of the last hit shown and where along it, for the theme's hit effects.
  float hitZ_ = 0;
  int hitTrack_ = 0;
  int endSample = 0;
  bool endsWithAudio = false;  // the pass ends when the clip has played out (EndWithTheAudio)
  std::shared_ptr<const choreo::Choreography> playingChart;
  std::shared_ptr<const choreo::Choreography> prevChart;

  // Spawning.
  pool::PoolRegistry poolDic;
  std::vector<NoteObject*> noteObjectsEvent;
  int pendingEventIdx = 0;
  float leadInTimeLeft = 0;
  float levelSpeed = 0;
  int speedUpIdx = 0;

  // Input.
  std::map<int, NoteObject*> noDic;
  RunRecord record_;
  RhythmItmeType deathType_ = RhythmItmeType::None;

  // Death and revive.
  float invincibleTimeLeft = 0;
  // The result record as the death panel was given it: a pass given up after an endless cycle
  // ends with these results.
  GameData deathData_;

  // Run.
  std::vector<datatable_level> musicInfos;
  int currentMusicIdx = 0;
  datatable_level musicInfo;
  catalog::Handle<choreo::Choreography> opHandle;
  RunPhase phase_ = RunPhase::Idle;
  enum class LoadRecovery { None, Retrying, Walking };
  LoadRecovery loadRecovery = LoadRecovery::None;
  std::set<std::string> failedSongs;  // songs that failed to load in this session
  static constexpr const char* kFailedAgainText = "The song could not be loaded again.";
  static constexpr const char* kAnotherSongLabel = "Play another song";
  static constexpr const char* kSongFilesDamagedText = "The song files are damaged. Reinstall Trilane to repair them.";
  // The loading screen's bar over a song's load: the chart's load moves it from kLoadBarFrom to
  // kSettleBarFrom, and the settling moment after it (kLoadSettleSeconds) on to full.
  static constexpr float kLoadBarFrom = 0.2f;
  static constexpr float kSettleBarFrom = 0.8f;
  static constexpr float kLoadSettleSeconds = 0.5f;
  float loadStartedAt = 0;  // scaled time the loading screen of the current load came up
  bool paused = false;  // by Pause(true), until Pause(false), a restart, a new song or a quit
  bool canleadIn = false;
  float timeLeftToPlay = 0;
  bool audioDue = false;  // the lead-in countdown starts the audio when timeLeftToPlay runs out
  bool ifiniteMode = false;
  float MusicProgress = 0;
  GameData currentGameData;
  bool audioStarted = false;
  bool init = false;
  bool loadingProgressShown = false;
  int loadSequence = 0;  // the load that the pending catalogue callbacks belong to

  std::unique_ptr<choreo::Choreographer> choreographer = std::make_unique<choreo::Choreographer>();
  std::unique_ptr<engine::AudioSource> audioCom = std::make_unique<engine::AudioSource>();
  std::unique_ptr<choreo::MusicPlayer> musicPlayer = std::make_unique<choreo::MusicPlayer>(*choreographer, *audioCom);
  std::unique_ptr<engine::AudioSource> hitSource = std::make_unique<engine::AudioSource>();
  std::shared_ptr<const engine::AudioClip> mathAudio;
  JudgmentLog* judgmentLog = nullptr;  // the run's judgment log (the program's), or none

  // Where the notes were last placed, for judging a touch at its own time.
  struct Placement {
    bool valid = false;
    double stamp = 0;   // the frame's stamp
    double sample = 0;  // DelayedSampleTime the notes were placed at
  };
  Placement placed_;
  // Set while a touch or auto-play judges: the sample the judgment is made at.
  bool judging_ = false;
  double judgeSample_ = 0;
  // Runs `judge` with every unjudged note placed where it was at `sample`, then puts them back.
  template <typename F>
  void JudgeAt(double sample, F judge);
  void RememberPlacement();
};

}  // namespace trilane
