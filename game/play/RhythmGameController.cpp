/*
 * Runs a song from load to result as a chain of RunPhase steps. LoadMusic fetches and decodes the
 * chart, SettleThenFinish holds the loading bar for a minimum time, and LoadFinish sets the pass
 * up for StartLevel, after which Update counts down to the audio and drives the play. The screens
 * are reached through events: some carry a struct whose flag a listener sets during the emit, and
 * the controller reads that flag right after to decide whether to go on by itself. ResetMusic
 * clears a pass and drops the chart's event registrations, so InitializeEvents has to run again
 * before the next StartLevel.
 */
#include "game/play/RhythmGameController.h"

#include <algorithm>
#include <cmath>

#include "game/audio/SoundEffects.h"
#include "game/data/GameCacheData.h"
#include "game/play/LaneController.h"
#include "game/play/NoteObject.h"
#include "game/play/RhythmLine.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/data/AssetUtility.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/choreography/ChoreographyLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

// The first controller built becomes the shared instance; a later one leaves it in place, and the
// destructor clears the pointer only when it is its own.
RhythmGameController::RhythmGameController() {
  if (!instance_) instance_ = this;
  MakeHitSound();
  Open();
}

RhythmGameController::~RhythmGameController() {
  Close();
  if (instance_ == this) instance_ = nullptr;
}

// The settling tween and the choreographer's registrations both refer to this object, so they are
// dropped here, before it goes. The chart's handle is given back to the catalogue as well.
void RhythmGameController::OnDestroy() {
  if (tween::TweenManager* tweens = tween::TweenManager::Instance()) tweens->Kill(this, false);
  if (choreographer) choreographer->UnregisterForAllEvents(this);
  if (opHandle.IsValid())
    if (catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance()) assets->Release(opHandle);
}

void RhythmGameController::MakeHitSound() {
  mathAudio = sfx::HitClick();
  hitSource->SetVolume(0.6f);
}

// Null when the index is outside the list, which is also the case when the song had no row. The
// pointer leads into musicInfos, which Init and GoNextLevel clear, so don't keep it across a song
// change.
const datatable_level* RhythmGameController::CurrentMusicInfo() const {
  if (currentMusicIdx < 0 || currentMusicIdx >= static_cast<int>(musicInfos.size())) return nullptr;
  return &musicInfos[currentMusicIdx];
}

namespace {
// The row of the song the cache names as the one to play, or null without a cache. Whoever wants
// another song played tells the cache first and then calls GoNextLevel, as the actions in
// LoadFailed do.
const datatable_level* PlayRow() {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->GetMusicInfo(cache->PlayerPlayMusicID()) : nullptr;
}
}  // namespace

void RhythmGameController::Init() {
  init = true;
  GameCacheData* cache = GameCacheData::Instance();
  std::string song = cache ? cache->PlayerPlayMusicID() : std::string();
  engine::Log::Infof("RhythmGameController ready - Music Name : {0}", song);
  judgmentLog = settings_.judgmentLog;
  InitPools();
  musicInfos.clear();
  if (const datatable_level* row = PlayRow()) musicInfos.push_back(*row);
  currentMusicIdx = 0;
  levelSpeed = musicInfos.empty() ? 0 : musicInfos[0].baseSpeed;
  RefreshVibration();
  // LoadMusic stamps loadStartedAt with the current time, so the start-up value below has to be
  // written after it. With a lead of 2 s the stamp becomes -2, and at frame time 1 the load counts
  // as 3 s old.
  LoadMusic();
  // The first song loads under the start-up screen, which the player has been looking at since
  // the process began: its settling moment counts from then, before frame time's start.
  loadStartedAt = static_cast<float>(-engine::Time::startupLead());
}

// Starts loading the current song and returns at once; the rest happens in the catalogue's
// callbacks. Without a row the player gets a notice whose action tries GoNextLevel again; without
// a catalogue the run just goes back to Idle.
void RhythmGameController::LoadMusic() {
  EnterPhase(RunPhase::Loading);
  loadStartedAt = engine::Time::time();
  const datatable_level* row = PlayRow();
  if (!row) {
    engine::Log::Error("RhythmGameController: the current song has no level row; nothing to load");
    EnterPhase(RunPhase::Idle);
    ShowLoadFailure({[this] { GoNextLevel(); }, "", ""});
    return;
  }
  // The row is copied, so LoadFailed and LoadFinish can still read this song's path when the
  // callbacks arrive later.
  musicInfo = *row;
  std::string key = AssetUtility::GetLevelPath(musicInfo.musicPath);
  catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance();
  if (!assets) {
    engine::Log::Error("RhythmGameController: no asset catalogue; the song cannot load");
    EnterPhase(RunPhase::Idle);
    return;
  }
  // Each callback carries the number of the load that started it and gives up when a newer one has
  // begun. If load 3 is still pending when load 4 starts, 3's callbacks find loadSequence at 4 and
  // return without touching the new song.
  int load = ++loadSequence;
  assets->GetDownloadSizeAsync(key, [this, key, load](std::uint64_t size) {
    if (load != loadSequence) return;
    // Tracked only when there are bytes to download. The first argument follows the load: 1 here
    // before it, 2 once it has succeeded, 3 in LoadFailed.
    if (size > 0) AnalyticsUtility::Track_Resource_Update(1, 4, key, static_cast<int64_t>(size), nullptr);
    catalog::AssetCatalog* cat = catalog::AssetCatalog::Instance();
    if (!cat) return;
    opHandle = cat->LoadAsync<choreo::Choreography>(key, &RhythmGameController::DecodeChart);
    opHandle.OnCompleted([this, key, size, load](const catalog::Handle<choreo::Choreography>& handle) {
      if (load != loadSequence) return;
      // A load counts as failed without a result even if its status says otherwise, so LoadFinish
      // is handed a real chart.
      if (handle.Status() != catalog::LoadStatus::Succeeded || !handle.Result()) {
        LoadFailed(key, size, handle.Error());
        return;
      }
      if (size > 0) AnalyticsUtility::Track_Resource_Update(2, 4, key, static_cast<int64_t>(size), nullptr);
      SettleThenFinish(handle.Result(), load);
    });
  });
}

// Fills the last stretch of the loading bar and then calls LoadFinish. The bar picks up where
// Update left it: settled 0 gives kSettleBarFrom and settled 1 gives exactly 1. Both lambdas check
// the load number, since a new song may be asked for while the bar is still moving.
void RhythmGameController::SettleThenFinish(std::shared_ptr<choreo::Choreography> asset, int load) {
  auto report = [this, load](float settled) {
    if (load != loadSequence) return;
    loadProgress.Emit(kSettleBarFrom + (1 - kSettleBarFrom) * settled);
  };
  auto finish = [this, asset, load] {
    if (load == loadSequence) LoadFinish(asset);
  };
  report(0);
  // The moment runs from the load's start, alongside it: a load that took longer has had it.
  const float settle = std::max(0.0f, kLoadSettleSeconds - (engine::Time::time() - loadStartedAt));
  // Without a tween manager the same wait runs as a plain delay; the bar then stays at
  // kSettleBarFrom until the song is ready.
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  if (!tweens) {
    StartDelay(settle, std::move(finish));
    return;
  }
  // The tween is tied to this object so that QuitPass and OnDestroy can kill it by target; its
  // lambdas hold a bare this.
  tweens->FromTo(0, 1, settle, std::move(report))
      .SetEase(tween::Ease::Linear)
      .SetTarget(this)
      .OnComplete(std::move(finish));
}

// Turns a loaded file into a chart with its audio clip attached. The clip's address is known only
// once the chart text is parsed, so it is read second, through the reader the file brings along.
// Null means failure, with the reason in error; a chart without a playable clip is a failure too.
std::shared_ptr<choreo::Choreography> RhythmGameController::DecodeChart(const catalog::LoadedFile& file,
                                                                      std::string& error) {
  std::string text(file.bytes.begin(), file.bytes.end());
  std::shared_ptr<choreo::Choreography> chart = choreo::ChoreographyLoader::FromText(text, file.address, error);
  if (!chart) return chart;
  std::vector<std::uint8_t> audio;
  catalog::LoadError readError;
  if (!file.readAddress || !file.readAddress(chart->GetAudioClipAddress(), audio, readError)) {
    error = "audio clip " + chart->GetAudioClipAddress() + ": " + (readError.message.empty() ? "cannot be read" : readError.message);
    return nullptr;
  }
  engine::AudioClip::DecodeResult clip = engine::AudioClip::DecodeMemory(audio, chart->GetName());
  if (!clip.ok()) {
    error = "audio clip " + chart->GetAudioClipAddress() + ": " + clip.error;
    return nullptr;
  }
  chart->SetAudioClip(clip.clip);
  return chart;
}

// Decides what follows a failed load, one step further each time in a row. Song A fails:
// loadRecovery goes from None to Retrying and a notice offers the last song that loaded. That
// fails: Retrying becomes Walking and a second notice offers another song. From then on failures
// move to the next song with no notice, until NextPlayableMusic has nothing left. LoadFinish puts
// the state back to None.
void RhythmGameController::LoadFailed(const std::string& key, std::uint64_t size, const catalog::LoadError& error) {
  engine::Log::Errorf("RhythmGameController: the song {0} failed to load: {1}", key, error.message);
  if (size > 0) AnalyticsUtility::Track_Resource_Update(3, 4, key, static_cast<int64_t>(size), &error);
  const std::string failed = musicInfo.musicPath;
  failedSongs.insert(failed);
  GameCacheData* store = GameCacheData::Instance();
  if (loadRecovery == LoadRecovery::None) {
    // The retry: the last song that loaded, or the guide song.
    loadRecovery = LoadRecovery::Retrying;
    // The lambda fetches the cache again when it runs, because the player may press the button
    // much later. With no song remembered as loaded, the guide song is taken.
    auto fallback = [this] {
      GameCacheData* cache = GameCacheData::Instance();
      if (cache) {
        const std::string last = cache->songProgress().LastLevelRuntime();
        cache->SetNextMusicInfo(last.empty() ? cache->GuideMusicName : last);
        if (cache->ChallengeLevelPattern() == 1) cache->ChallengeLevelPattern(0);
      }
      GoNextLevel();
    };
    if (!ShowLoadFailure({fallback, "", ""})) EnterPhase(RunPhase::Idle);
    return;
  }
  // The songs that failed so far are handed over with the request, so that the walk can pass over
  // them and come to an end.
  const std::string next = store ? store->NextPlayableMusic(failed, failedSongs) : std::string();
  if (next.empty()) {
    ShowSongFilesDamaged();
    return;
  }
  engine::Log::Warningf("RhythmGameController: \"{0}\" could not be loaded{1}; \"{2}\" is played instead", failed,
                        loadRecovery == LoadRecovery::Retrying ? " again" : "", next);
  auto playNext = [this, next] {
    if (GameCacheData* cache = GameCacheData::Instance()) {
      cache->SetNextMusicInfo(next);
      if (cache->ChallengeLevelPattern() == 1) cache->ChallengeLevelPattern(0);
    }
    GoNextLevel();
  };
  if (loadRecovery == LoadRecovery::Retrying) {
    // The retry failed too: the player is offered another song.
    loadRecovery = LoadRecovery::Walking;
    // When no listener shows the notice there is no button to press, so the next song is started
    // directly.
    if (!ShowLoadFailure({playNext, kFailedAgainText, kAnotherSongLabel})) playNext();
    return;
  }
  // Another song was asked for: the rotation is walked on without a further press. Not from inside
  // the catalogue's callback, which the next load's unloading would release.
  StartSequence(engine::TimeMode::Unscaled, {engine::Step::NextFrame(), engine::Step::Do(playNext)});
}

// The end of the recovery: no song is left to try, so the notice's one action closes the game.
// Whether it was shown is not checked, as there is nothing else to fall back on.
void RhythmGameController::ShowSongFilesDamaged() {
  EnterPhase(RunPhase::Idle);
  engine::Log::Errorf("RhythmGameController: no song could be loaded from {0}: {1}",
                      settings_.contentRoot.empty() ? std::string("the content folder") : settings_.contentRoot,
                      kSongFilesDamagedText);
  auto close = [] {
    if (engine::Engine* e = engine::Engine::Instance()) e->Quit();
  };
  ShowLoadFailure({close, kSongFilesDamagedText, "Close"});
}

// A listener answers by setting shown during the emit, so the answer must come before Emit
// returns. Callers pass a temporary notice; a listener that needs the action later has to keep its
// own copy.
bool RhythmGameController::ShowLoadFailure(const LoadNotice& notice) {
  loadFailed.Emit(notice);
  return notice.shown;
}

// Takes the decoded chart into play. The song is remembered as the last one that loaded, which is
// what the first retry in LoadFailed goes back to. The chart goes to the choreographer before
// LoadMusicFinish registers for its events.
void RhythmGameController::LoadFinish(const std::shared_ptr<choreo::Choreography>& asset) {
  loadRecovery = LoadRecovery::None;
  if (GameCacheData* cache = GameCacheData::Instance()) cache->songProgress().LastLevelRuntime(musicInfo.musicPath);
  choreographer->LoadChoreography(asset);
  passOpening.Emit();
  const bool awaitsPlay = InitGame();
  LoadMusicFinish(awaitsPlay);
  if (musicInfo.id < 900 && musicInfo.gold == 0)
    if (GameCacheData* cache = GameCacheData::Instance()) cache->GetNextOrdinaryMusic(musicInfo.musicPath);
}

// Fewer lives for a player with more three-star songs: 0 or 1 give 3 lives, 2 or 3 give 2, and
// from 4 on the cache's HP is used. Without a cache it is 3.
int RhythmGameController::StartingHp() const {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return 3;
  const int threeStar = cache->GetThreeStarNumber();
  if (threeStar < 2) return 3;
  if (threeStar <= 3) return 2;
  return cache->HP;
}

// Clears the results and tallies for a fresh pass and tells the listeners through passReset.
// Returns whether one of them wants the player to press Play first; the caller passes that on to
// AwaitPlay.
bool RhythmGameController::InitGame() {
  isGoldClick = false;
  currentGameData = GameData{};
  record_.StartTallies();
  record_.hp = StartingHp();
  PassSetUp setUp{record_.hp};
  passReset.Emit(setUp);
  // The pass waits for Play: no touches, no play time.
  TouchEnable = false;
  SetPlayClock(false);
  HomeResetThemeData();
  return setUp.awaitsPlay;
}

// The phase has to be Ready before AwaitPlay, since StartLevel may run inside that call and asks
// for the step to LeadIn. Listeners of songReady are told before play can begin.
void RhythmGameController::LoadMusicFinish(bool awaitsPlay) {
  record_.revives = 0;
  isInvincible = false;
  invincibleTimeLeft = 0;
  speedUpIdx = 0;
  InitializeEvents();
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) cache->levelInTime = engine::Engine::Instance()->clock().Now();
  EnterPhase(RunPhase::Ready);
  songReady.Emit();
  AwaitPlay(awaitsPlay);
}

void RhythmGameController::AwaitPlay(bool awaitsPlay) {
  if (!awaitsPlay) StartLevel();
}

// The gate for phase changes: a step RunPhaseAllows refuses is logged and leaves phase_ as it was.
// StartLevel and OnMusicFinish test the result and do nothing when refused, which keeps a second
// call from starting or ending a pass twice.
bool RhythmGameController::EnterPhase(RunPhase to) {
  if (!RunPhaseAllows(phase_, to)) {
    engine::Log::Warningf("RhythmGameController: no step from {0} to {1}; the run stays {0}", RunPhaseName(phase_),
                          RunPhaseName(to));
    return false;
  }
  phase_ = to;
  return true;
}

void RhythmGameController::StartLevel() {
  // Play starts a pass set up for it, or an endless pass's next cycle.
  if (!EnterPhase(RunPhase::LeadIn)) return;
  P = true;
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) cache->HideBanner();  // notes start falling: nothing lies over the lanes
  // The sound switch scales both sources: 0 mutes them, 1 gives the music full volume and the hit
  // click 0.6, the level MakeHitSound set.
  audioCom->SetVolume(cache ? static_cast<float>(cache->SoundSwitch()) : 1.0f);
  hitSource->SetVolume(cache ? 0.6f * static_cast<float>(cache->SoundSwitch()) : 0.6f);
  audioCom->SetPitch(MusicSpeed());
  // The player's stored offset, before the lead-in that waits for the sound to be heard.
  if (cache) musicPlayer->SetPlayerOffsetMs(static_cast<float>(cache->settings().AudioOffsetMs()));
  InitializeLeadIn();
  // Delays still pending from before are dropped here, so delayed work meant for the new pass must
  // be started after this call.
  StopAllSequences();
  isGoldClick = false;
  canleadIn = true;
  TouchEnable = true;
  isStartLevel = true;
  isStartPlay = false;
  // Cleared so that Update doesn't take the previous cycle's audio for this one's and end the pass
  // at once.
  audioStarted = false;
  SetPlayClock(true);
  if (rhythmLine) rhythmLine->PublishLaneKeys();
  const datatable_level* row = CurrentMusicInfo();
  engine::Log::Infof("Game Start - Music Name : {0}  Speed Base : {1}  Speed Up : {2}  Speed : {3}",
                     row ? row->musicName : std::string(), row ? row->baseSpeed : 0.0f, SpeedUp(),
                     levelSpeed * SpeedUp());
}

// Sets two countdowns: leadInTimeLeft for the lead-in itself and timeLeftToPlay for the audio,
// which is shorter by the player's total delay. With a lead-in of 2 s and a delay of 0.25 s the
// audio starts after 1.75 s. A delay longer than the lead-in gives a negative value, which Update
// handles on the first frame.
void RhythmGameController::InitializeLeadIn() {
  const datatable_level* row = CurrentMusicInfo();
  GameCacheData* cache = GameCacheData::Instance();
  leadInTimeLeft = row && row->leadInTimeDisable ? 0.1f : (cache ? cache->Time0 : 0.0f);
  timeLeftToPlay = leadInTimeLeft - musicPlayer->GetTotalDelayInSeconds();
  audioDue = true;
}

// Starts the clip and skips the part of the frame that had already passed when the countdown hit
// zero. An overshoot of 0.006 s at 44100 samples per second seeks to sample 264, the fraction
// being cut off. Clearing audioDue makes this happen once per lead-in.
void RhythmGameController::StartAudio(float overshootSeconds) {
  int rate = SampleRate();
  musicPlayer->Play();
  if (overshootSeconds > 0 && rate > 0) musicPlayer->SeekToSample(static_cast<int>(overshootSeconds * rate));
  audioStarted = true;
  audioDue = false;
  if (phase_ == RunPhase::LeadIn) EnterPhase(RunPhase::Playing);
}

void RhythmGameController::Update() {
  // While the file loads, the bar moves between kLoadBarFrom and kSettleBarFrom with the handle's
  // progress; SettleThenFinish covers what remains.
  if (IsLoadingSong() && opHandle.IsValid() && !opHandle.IsDone())
    loadProgress.Emit(kLoadBarFrom + (kSettleBarFrom - kLoadBarFrom) * opHandle.PercentComplete());
  frameBegins.Emit();
  musicPlayer->Update();
  UserInputAndroid();
  // The loading bar, the frame event, the music player and the input above run in any phase;
  // everything below needs a pass in play.
  if (!Playing()) return;
  if (canleadIn) {
    float dt = engine::Time::deltaTime();
    if (leadInTimeLeft > 0) leadInTimeLeft = std::max(leadInTimeLeft - dt, 0.0f);
    // The audio starts at the point the countdown ran out within this frame. A countdown that
    // starts at or below zero (a lead-in no longer than the event delay) starts it on its first
    // frame, from the start of the frame.
    if (audioDue) {
      timeLeftToPlay -= dt;
      if (timeLeftToPlay <= 0) {
        // With 0.010 s left and a frame of 0.016 s the overshoot is 0.006 s. A countdown that
        // began at -0.2 would give 0.216 s, so it is capped at the frame's 0.016 s and the song
        // doesn't lose its opening.
        StartAudio(std::min(-timeLeftToPlay, dt));
        timeLeftToPlay = 0;
      }
    }
  }
  // A chart may end with its clip. audioStarted keeps the silent lead-in from counting as played
  // out, and GetIsSuccess keeps the end from being taken again while the closing delays run.
  if (endsWithAudio && audioStarted && !GetIsSuccess() && musicPlayer->HasPlayedOut()) {
    engine::Log::Infof("RhythmGameController: the clip of \"{0}\" has played out; the pass ends with it",
                       playingChart ? playingChart->GetName() : std::string());
    OnMusicFinish();
  }
  UpdateInvincible(engine::Time::deltaTime());
  UpdateProgress();
  UpdateHappyTime();
  CheckSpawnNext();
  NewAuto();
  RememberPlacement();
}

// Progress is the player's sample time over endSample, held within 0 and 1: sample 441000 of
// 1764000 gives 0.25. Without an end sample it is 0, which also avoids dividing by zero. The copy
// in currentGameData is what the results show.
void RhythmGameController::UpdateProgress() {
  MusicProgress = endSample > 0 ? std::clamp(static_cast<float>(musicPlayer->GetCurrentSampleTime()) / endSample, 0.0f, 1.0f)
                                : 0.0f;
  progressed.Emit(MusicProgress);
  currentGameData.Progress = MusicProgress;
}

// The factor for the current endless cycle. Past the end of the table the last entry goes on being
// used: with two entries, index 2 reads the second. The empty check comes first because size() - 1
// would wrap around.
float RhythmGameController::SpeedUp() const {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache || cache->SpeedUpParam.empty()) return 1.0f;
  return cache->SpeedUpParam[std::min<size_t>(speedUpIdx, cache->SpeedUpParam.size() - 1)];
}

// The audio's counterpart to SpeedUp, from its own table with the same clamping; StartLevel uses
// it as the pitch.
float RhythmGameController::MusicSpeed() const {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache || cache->MusicUpParam.empty()) return 1.0f;
  return cache->MusicUpParam[std::min<size_t>(speedUpIdx, cache->MusicUpParam.size() - 1)];
}

void RhythmGameController::SetIfiniteMode(bool isIfinite) {
  ifiniteMode = isIfinite;
  currentGameData.IsIfiniteMode = isIfinite;
}

// Records how many cycles are finished and says whether another follows. It has a side effect, so
// call it once at a cycle's end. speedUpIdx 0 gives count 1 and 1 gives 2, both going on; 2 gives
// 3 and the run ends, so an endless pass has three cycles.
bool RhythmGameController::InfiniteModeEnable() {
  if (!ifiniteMode) return false;
  currentGameData.IfiniteCount = speedUpIdx + 1;
  return currentGameData.IfiniteCount < 3;
}

// Ends the song's play, once per cycle. An endless pass waits time3 and then time4 before the next
// cycle; otherwise the win follows after time1, and the pause is withdrawn for that wait.
void RhythmGameController::OnMusicFinish() {
  if (GetIsSuccess() || !EnterPhase(RunPhase::Succeeded)) return;
  GameCacheData* cache = GameCacheData::Instance();
  float time1 = cache ? cache->Time1 : 0.0f;
  float time3 = cache ? cache->Time3 : 0.0f;
  float time4 = cache ? cache->Time4 : 0.0f;
  if (InfiniteModeEnable()) {
    StartDelay(time3, [this, time4] { StartDelay(time4, [this] { SpeedUpAndStart(); }); });
    return;
  }
  StartDelay(time1, [this] { Stop(); });
  pauseOffered.Emit(false);
}

// The index goes up first, because StartLevel takes the new pitch from it. IfiniteCount holds the
// finished cycles, so one more is the number of the cycle now starting: 2 after the first.
void RhythmGameController::SpeedUpAndStart() {
  ++speedUpIdx;
  ResetMusic(false);
  InitializeEvents();
  endlessCycleStarted.Emit(currentGameData.IfiniteCount + 1);
  StartLevel();
  HomeResetThemeData();
}

// Closes a won pass. Progress is read once more before the player stops, while its sample time
// still stands at the end. A listener that shows the coin shower sets shown; with none, the
// results come straight away.
void RhythmGameController::Stop() {
  UpdateProgress();
  EnterPhase(RunPhase::Won);
  musicPlayer->Stop();
  if (rhythmLine) rhythmLine->StartShow(false);
  coinShowerStarted.Emit();
  isGoldClick = true;
  CoinShowerOffer shower;
  shower.line = rhythmLine;
  coinShowerDue.Emit(shower);
  if (!shower.shown) ShowResult();
}

void RhythmGameController::ShowResult() {
  TouchEnable = false;
  coinShowerEnded.Emit();
  currentGameData.IsSuccess = true;
  Finish(currentGameData, true);
}

// Hands the results to whoever shows them and returns whether anyone did. False tells Quit to
// start the song over, so that the player isn't left on a dead field.
bool RhythmGameController::Finish(const GameData& data, bool afterInterstitial) {
  // A won pass stays won behind its results; a pass the player left may have ended already.
  if (phase_ != RunPhase::Won && phase_ != RunPhase::Finished) EnterPhase(RunPhase::Finished);
  SetPlayClock(false);
  if (!finished.HasSubscribers()) {
    engine::Log::Infof("RhythmGameController: result - Music Name : {0}  Score : {1}  Progress : {2}",
                       CurrentMusicInfo() ? CurrentMusicInfo()->musicName : std::string(), data.Score, data.Progress);
    return false;
  }
  GameCacheData* cache = GameCacheData::Instance();
  RunResult result;
  result.song = cache ? cache->PlayerPlayMusicID() : std::string();
  result.data = data;
  result.record = record_;
  result.afterInterstitial = afterInterstitial;
  finished.Emit(result);
  return result.shown;
}

// Brings the field back to an empty start for a restart, the next cycle or an unload. The live
// notes are switched off and reset before the pool takes them back and the lists are cleared.
void RhythmGameController::ResetMusic(bool) {
  musicPlayer->Stop();
  for (NoteObject* note : LiveNotes()) {
    note->SetEnabled(false);
    note->isRecovery = true;
    note->OnReset();
  }
  poolDic.DespawnAll();
  noteObjectsEvent.clear();
  noDic.clear();
  CurMiss = nullptr;
  pendingEventIdx = 0;
  // There may be no chart yet, for instance when the first song failed to load. UnloadLevel lets
  // go of playingChart only after this call, so that its delayed events can still be flushed.
  if (playingChart) {
    choreographer->FlushDelayedEvents(*playingChart);
    choreographer->ResetTimings(*playingChart);
  }
  choreographer->UnregisterForAllEvents(this);
  isStartLevel = false;
  audioStarted = false;
  audioDue = false;
  if (rhythmLine) rhythmLine->StartShow(true);
}

// Plays the loaded song again from the start without reloading it. Time scale goes back to 1
// first, as this may come from the pause. InitializeEvents has to follow ResetMusic, which has
// just unregistered them, and AwaitPlay comes last because it may start play at once.
void RhythmGameController::RestartLevel() {
  AnalyticsUtility::GameMode("Normal");
  record_.missTimes.clear();
  record_.revives = 0;
  speedUpIdx = 0;
  GameCacheData* cache = GameCacheData::Instance();
  record_.hp = cache ? cache->HP : 3;
  engine::Time::SetTimeScale(1);
  paused = false;
  record_.score = 0;
  record_.combo = 0;
  isStartLevel = false;
  isInvincible = false;
  invincibleTimeLeft = 0;
  EnterPhase(RunPhase::Ready);
  P = true;
  ResetMusic(true);
  if (const datatable_level* row = CurrentMusicInfo()) levelSpeed = row->baseSpeed;
  InitializeEvents();
  SetIfiniteMode(false);
  AwaitPlay(InitGame());
}

// Leaves the loaded song and loads the one the cache names. UnloadLevel releases the handle, so
// this must not be called from that handle's own callback.
void RhythmGameController::GoNextLevel() {
  engine::Time::SetTimeScale(1);
  paused = false;
  record_.score = 0;
  record_.combo = 0;
  isStartLevel = false;
  UnloadLevel();
  musicInfos.clear();
  if (const datatable_level* row = PlayRow()) musicInfos.push_back(*row);
  levelSpeed = musicInfos.empty() ? 0 : musicInfos[0].baseSpeed;
  currentMusicIdx = 0;
  LoadMusic();
  SetIfiniteMode(false);
}

void RhythmGameController::UnloadLevel() {
  ResetMusic(true);
  choreographer->UnloadAllChoreographies();
  if (opHandle.IsValid())
    if (catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance()) assets->Release(opHandle);
  opHandle = {};
  musicPlayer->ClearSong();
  playingChart.reset();
  prevChart.reset();
}

// Freezes or resumes time, touch and audio together; the versions without an argument add the
// event and the play clock.
void RhythmGameController::Pause(bool pause) {
  TouchEnable = !pause;
  paused = pause;
  engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
  if (pause) {
    musicPlayer->Pause();
    return;
  }
  if (NotesFalling())
    if (GameCacheData* cache = GameCacheData::Instance()) cache->HideBanner();  // the pause's banner goes
  // Paused during the lead-in, the clip hasn't started, so resuming leaves it alone and the
  // countdown in Update starts it at its time.
  if (musicPlayer->GetCurrentSampleTime() > 0 && Playing() && audioStarted) musicPlayer->Play();
}

// Ends the pass at once: pending tweens and delays are dropped so that none of them wins or
// restarts a pass already left. Time scale goes back to 1, since the pause had set it to 0.
void RhythmGameController::QuitPass() {
  if (tween::TweenManager* tweens = tween::TweenManager::Instance()) tweens->Kill(this, false);
  StopAllSequences();
  EnterPhase(RunPhase::Finished);
  paused = false;
  musicPlayer->Stop();
  TouchEnable = false;
  engine::Time::SetTimeScale(1);
}

void RhythmGameController::Pause() {
  Pause(true);
  pauseChanged.Emit(true);
  SetPlayClock(false);
}

void RhythmGameController::Resume() {
  Pause(false);
  pauseChanged.Emit(false);
  SetPlayClock(true);
}

// IfiniteCount above 0 means at least one endless cycle was completed, so there are results to
// show; a pass without one goes directly to Restart. Leaving from the pause then counts as a
// success, giving up on the death panel doesn't. The death is looked up first, before QuitPass
// changes the phase.
void RhythmGameController::Quit() {
  // Quit from the pause, or given up on the death panel (whose results are those it was shown).
  const bool givenUp = IsDeathPending();
  GameData data = givenUp ? deathData_ : currentGameData;
  if (!givenUp) QuitPass();
  if (data.IfiniteCount > 0) {
    data.IsSuccess = !givenUp;
    if (Finish(data, false)) return;
    engine::Log::Warning("RhythmGameController: nothing shows the results; the song starts over");
  }
  Restart();
}

void RhythmGameController::Restart() {
  // A death's report names the note that caused it; a pass quit from the pause names none.
  if (IsDeathPending()) {
    Level_Fail(deathData_.IsDouble);
  } else {
    deathType_ = RhythmItmeType::None;
    Level_Fail(false);
  }
  // Comes after the failure report, because it clears the score, combo and miss times of the pass
  // just ended.
  RestartLevel();
}

// Waits in scaled time, so a pause holds the delay. StartLevel and QuitPass cancel it through
// StopAllSequences.
void RhythmGameController::StartDelay(float time, std::function<void()> action) {
  StartSequence(engine::TimeMode::Scaled, {engine::Step::Wait(time), engine::Step::Do(std::move(action))});
}

}  // namespace trilane
