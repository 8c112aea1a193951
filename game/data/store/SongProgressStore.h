#pragma once
// The player's progress through the songs: per-song unlocks, best star-crowns and scores, play
// markers (keys prefix + musicPath), the current and previous song, and the play counters.
// The most read per-song families are mirrored in memory (PrefCache); the rest are read through.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/PrefCache.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "game/data/store/StoreReports.h"

namespace trilane {

class SongProgressStore {
 public:
  SongProgressStore(PrefStore& prefs, const StoreReports& reports) : prefs_(prefs), reports_(reports) {}

  // ---- Per song ----
  int32_t GetMusicUnlock(const std::string& id) const { return musicUnlock_.Get(id); }
  void SetMusicUnlock(const std::string& id, int32_t value) { musicUnlock_.Set(id, value); }
  int32_t GetMusicStarCrownCount(const std::string& id) const { return musicStarCrownCount_.Get(id); }
  // Raises the song's best star-crowns to value and reports the gain over what the preference
  // store held; returns the gain, 0 when value is not above the best (nothing is written then).
  int32_t RaiseMusicStarCrownCount(const std::string& id, int32_t value);
  int32_t GetNormalPatternStar(const std::string& id) const { return normalPatternStar_.Get(id); }
  void SetNormalPatternStar(const std::string& id, int32_t value) { Raise(normalPatternStar_, id, value); }
  int32_t GetEndlessPatternStar(const std::string& id) const { return endlessPatternStar_.Get(id); }
  void SetEndlessPatternStar(const std::string& id, int32_t value) { Raise(endlessPatternStar_, id, value); }
  int32_t GetMaxScore(const std::string& id) const { return maxScore_.Get(id); }
  bool SetMaxScore(const std::string& id, int32_t value) { return Raise(maxScore_, id, value); }
  int32_t GetEndlessPatternScore(const std::string& id) const { return endlessPatternScore_.Get(id); }
  void SetEndlessPatternScore(const std::string& id, int32_t value) { Raise(endlessPatternScore_, id, value); }
  int32_t GetMusicCollectionItem(const std::string& id) const { return musicCollectionItem_.Get(id); }
  void SetMusicCollectionItem(const std::string& id, int32_t value) { musicCollectionItem_.Set(id, value); }
  int32_t GetPlayLevel(const std::string& id) const { return playLevel_.Get(id); }
  void SetPlayLevel(const std::string& id, int32_t value) { playLevel_.Set(id, value); }
  int32_t GetLevelsIn(const std::string& id) const { return levelsIn_.Get(id); }
  void SetLevelsIn(const std::string& id, int32_t value) { levelsIn_.Set(id, value); }
  int32_t GetLevelsWin(const std::string& id) const { return levelsWin_.Get(id); }
  void SetLevelsWin(const std::string& id, int32_t value) { levelsWin_.Set(id, value); }
  int32_t GetNewUserLevelsWin(const std::string& id) const { return newUserLevelsWin_.Get(id); }
  void SetNewUserLevelsWin(const std::string& id, int32_t value) { newUserLevelsWin_.Set(id, value); }
  int32_t GetSettlementMusicUnlockNumber(const std::string& id) const {
    return prefs_.Read(keys::SettlementMusicUnlockNumber, id);
  }
  void AddSettlementMusicUnlockNumber(const std::string& id) { Add(keys::SettlementMusicUnlockNumber, id); }
  int32_t GetLevelStartSum(const std::string& id) const { return prefs_.Read(keys::LevelStartSum, id); }
  void AddLevelStartSum(const std::string& id) { Add(keys::LevelStartSum, id); }
  int32_t GetFristIn(const std::string& id) const { return prefs_.Read(keys::FristIn, id); }
  void MarkFristIn(const std::string& id) { prefs_.Write(keys::FristIn, id, 1); }

  // ---- The current song (as stored: the store checks it against the level table) ----
  std::string StoredPlayMusic(std::string_view guideSong) const { return prefs_.Read(keys::PlayerPlayMusicID, guideSong); }
  void StorePlayMusic(std::string_view song) { prefs_.Write(keys::PlayerPlayMusicID, song); }
  std::string LastNameID() const { return prefs_.Read(keys::LastNameID); }
  void LastNameID(const std::string& value) { prefs_.Write(keys::LastNameID, value); }
  std::string NextOrdinaryMusic() const { return prefs_.Read(keys::NextOrdinaryMusic); }
  void NextOrdinaryMusic(const std::string& value) { prefs_.Write(keys::NextOrdinaryMusic, value); }
  // The last song whose chart loaded: where a failed load falls back to.
  std::string LastLevelRuntime() const { return prefs_.Read(keys::LastLevelRuntime); }
  void LastLevelRuntime(std::string_view song) { prefs_.Write(keys::LastLevelRuntime, song); }

  // ---- Play counters ----
  int32_t PlayLevelNumber() const { return prefs_.Read(keys::PlayLevelNumber); }
  void PlayLevelNumber(int32_t value) { prefs_.Write(keys::PlayLevelNumber, value); }
  int32_t CompleteLevelNumbers() const { return prefs_.Read(keys::CompleteLevelNumbers); }
  void CompleteLevelNumbers(int32_t value) { prefs_.Write(keys::CompleteLevelNumbers, value); }
  int32_t PlayGameStarSum() const { return prefs_.Read(keys::PlayGameStarSum); }
  void PlayGameStarSum(int32_t value) { prefs_.Write(keys::PlayGameStarSum, value); }
  int32_t DailySongDeliveryComplete() const { return prefs_.Read(keys::DailySongDeliveryComplete); }
  void DailySongDeliveryComplete(int32_t value) { prefs_.Write(keys::DailySongDeliveryComplete, value); }
  int32_t GameLevelInSumNumber() const { return prefs_.Read(keys::GameLevelInSumNumber); }
  void GameLevelInSumNumber(int32_t value) { prefs_.Write(keys::GameLevelInSumNumber, value); }
  int32_t MusicUnlockRedPoint() const { return prefs_.Read(keys::MusicUnlockRedPoint); }
  void MusicUnlockRedPoint(int32_t value) { prefs_.Write(keys::MusicUnlockRedPoint, value); }

 private:
  // Writes value through the cache when it is greater than what is held; true when written.
  static bool Raise(PrefCache& cache, const std::string& id, int32_t value);
  void Add(const StoreKeyFamily<int32_t>& family, const std::string& id) {
    prefs_.Write(family, id, prefs_.Read(family, id) + 1);
  }

  PrefStore& prefs_;
  const StoreReports& reports_;
  // Memory mirrors of the preference store: a read fills them, so they are mutable.
  mutable PrefCache musicUnlock_{std::string(keys::MusicUnlock.prefix)};
  mutable PrefCache musicStarCrownCount_{std::string(keys::MusicStarCrownCount.prefix)};
  mutable PrefCache normalPatternStar_{std::string(keys::NormalPatternStar.prefix)};
  mutable PrefCache endlessPatternStar_{std::string(keys::EndlessPatternStar.prefix)};
  mutable PrefCache maxScore_{std::string(keys::MaxScore.prefix)};
  mutable PrefCache endlessPatternScore_{std::string(keys::EndlessPatternScore.prefix)};
  mutable PrefCache playLevel_{std::string(keys::PlayLevel.prefix)};
  mutable PrefCache levelsIn_{std::string(keys::LevelsIn.prefix)};
  mutable PrefCache levelsWin_{std::string(keys::LevelsWin.prefix)};
  mutable PrefCache newUserLevelsWin_{std::string(keys::NewUserLevelsWin.prefix)};
  mutable PrefCache musicCollectionItem_{std::string(keys::MusicCollectionItem.prefix)};
};

}  // namespace trilane
