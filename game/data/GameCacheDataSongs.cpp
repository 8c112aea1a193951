// GameCacheData: the songs. Lookups, the current song and how it is replaced, per-song unlocks,
// star-crowns and best scores, the choice of the song that follows a level, and the selections
// the screens offer. Every search walks allMusicInfoItmes (ids of 900 and more first).
#include <algorithm>

#include "game/data/DataCfg.h"
#include "game/data/GameCacheData.h"
#include "game/data/store/UnlockRule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

// Gives the shared rule a short local name, so what counts as ordinary is decided in UnlockRule
// alone.
bool IsOrdinary(const datatable_level& row) { return UnlockRule::IsOrdinary(row); }

// The qualifying row of lowest id (allMusicInfoItmes is not in id order across its two halves).
template <typename Pred>
const datatable_level* LowestId(const std::vector<datatable_level>& rows, Pred qualifies) {
  // Keeps the smallest id seen so far; ids 905, 12 and 7 give 7. The result points into the given
  // vector, so it is valid only while that vector is unchanged, and it is null when no row
  // qualifies.
  const datatable_level* best = nullptr;
  for (const datatable_level& row : rows)
    if (qualifies(row) && (!best || row.id < best->id)) best = &row;
  return best;
}

}  // namespace

// ---- Lookups and the current song ----

std::string GameCacheData::MusicInfoHandle(const std::string& name) const {
  // With no table loaded a name cannot be checked, so it is passed through instead of being
  // replaced by the guide song.
  if (allMusicInfoDic.empty()) return name;
  auto it = allMusicInfoDic.find(name);
  if (it != allMusicInfoDic.end() && !it->second.disable) return name;
  return GuideMusicName;
}

// An unknown or disabled name yields the guide song's row, so the row returned may belong to
// another song than the one asked for. It is null when the table is empty or lacks the guide song.
const datatable_level* GameCacheData::GetMusicInfo(const std::string& name) const {
  auto it = allMusicInfoDic.find(MusicInfoHandle(name));
  return it == allMusicInfoDic.end() ? nullptr : &it->second;
}

// Matches the path exactly, without the guide song as a fallback and without looking at disable,
// so callers must handle null and disabled rows.
const datatable_level* GameCacheData::GetMusicInfoItem(const std::string& id) const {
  for (const datatable_level& row : allMusicInfoItmes)
    if (row.musicPath == id) return &row;
  return nullptr;
}

// Searches the DataCfg table for the resolved current song. The result is null when no row has
// that path, which NextMusicInfo allows for.
const datatable_level* GameCacheData::GetPlayMusicInfoItem() const {
  std::string current = PlayerPlayMusicID();
  for (const auto& [id, row] : DataCfg::datatable_levels)
    if (row.musicPath == current) return &row;
  return nullptr;
}

// Replaces an invalid song only in the answer; the stored name stays until StorePlayMusicFallback
// overwrites it.
std::string GameCacheData::PlayerPlayMusicID() const {
  return MusicInfoHandle(StoredPlayMusic());
}

bool GameCacheData::StorePlayMusicFallback() {
  const std::string stored = StoredPlayMusic();
  // Equal names mean there is nothing to repair. This also holds while the table is empty, so a
  // call before loading cannot overwrite the player's song.
  if (MusicInfoHandle(stored) == stored) return false;
  engine::Log::Warningf("GameCacheData: the current song \"{0}\" is not an enabled song of the level table; "
                        "the guide song \"{1}\" is current now",
                        stored, GuideMusicName);
  isMusicDisable = true;
  progress_.StorePlayMusic(GuideMusicName);
  return true;
}

void GameCacheData::SetPlayMusic(const std::string& nameId) {
  // Must come before the store: going from A to B, the last song has to become A, and after the
  // store this would record B.
  LastNameID(PlayerPlayMusicID());
  progress_.StorePlayMusic(nameId);
  starCrownCount = 0;
}

void GameCacheData::SetNextMusicInfo(const std::string& name) {
  starCrownCount = 0;
  LastNameID(PlayerPlayMusicID());
  // An explicit name wins over the song chosen earlier by NextMusicInfo or
  // SetChallengeLevelMextMusic; the guide song steps in when neither is there.
  std::string next = name.empty() ? nextPlayMusicInfoItemID : name;
  if (next.empty()) {
    engine::Log::Warningf("GameCacheData: no song was chosen to follow; the guide song \"{0}\" follows", GuideMusicName);
    next = GuideMusicName;
  }
  progress_.StorePlayMusic(next);
}

// Makes the song played before the current one follow. Call it before SetNextMusicInfo, which
// overwrites LastNameID with the song being left.
void GameCacheData::SetChallengeLevelMextMusic() { nextPlayMusicInfoItemID = LastNameID(); }


// ---- The song that follows a level ----

std::vector<const datatable_level*> GameCacheData::OrdinaryRotation() const {
  // Keeps the table order, on which the choice of the next song depends. The pointers lead into
  // allMusicInfoItmes and must not outlive a change to it.
  std::vector<const datatable_level*> rotation;
  for (const datatable_level& row : allMusicInfoItmes)
    if (UnlockRule::InRotation(row)) rotation.push_back(&row);
  return rotation;
}

std::string GameCacheData::NextPlayableMusic(const std::string& failed, const std::set<std::string>& skip) const {
  const std::vector<const datatable_level*> rotation = OrdinaryRotation();
  // Starts just after the failed song, or at the front if it is not in the rotation. With A, B, C
  // and B failed, from is 2 and the order tried is C, A, B; the failed song comes last unless skip
  // holds it.
  size_t from = 0;
  for (size_t i = 0; i < rotation.size(); ++i)
    if (rotation[i]->musicPath == failed) from = i + 1;
  for (size_t n = 0; n < rotation.size(); ++n) {
    // The remainder wraps past the end, also when from equals the size because the last song
    // failed. An empty rotation never enters the loop, so there is no division by zero.
    const std::string& song = rotation[(from + n) % rotation.size()]->musicPath;
    if (!skip.contains(song)) return song;
  }
  return std::string();
}

void GameCacheData::NextMusicInfo() {
  const std::vector<const datatable_level*> rotation = OrdinaryRotation();

  const std::string current = PlayerPlayMusicID();
  // A current song that is not ordinary or costs gold does not take part in the rotation choice;
  // GetNextOrdinaryMusic picks instead, with "-1" meaning it found none. A missing row goes on to
  // the rotation.
  if (const datatable_level* row = GetPlayMusicInfoItem(); row && (!IsOrdinary(*row) || row->gold != 0)) {
    std::string ordinary = GetNextOrdinaryMusic();
    nextPlayMusicInfoItemID = ordinary != "-1" ? ordinary : GuideMusicName;
    return;
  }
  // Has to precede the choice below, since both the random draw and choice.index need at least one
  // song.
  if (rotation.empty()) {
    engine::Log::Warningf("GameCacheData: the level table has no enabled ordinary song to follow \"{0}\"; the guide song \"{1}\" follows",
                          current, GuideMusicName);
    nextPlayMusicInfoItemID = GuideMusicName;
    return;
  }

  std::vector<UnlockRule::RotationSong> songs;
  songs.reserve(rotation.size());
  for (const datatable_level* row : rotation) {
    int32_t unlock = GetMusicUnlock(row->musicPath);
    // The entries keep the order of rotation, so choice.index fits both lists. An unlock value
    // other than 0 or 1 sets neither of the two unlock flags.
    songs.push_back({row->musicPath, unlock == 1, unlock == 0, row->ad == 1});
  }
  const UnlockRule::Choice choice = UnlockRule::NextSong(songs, current);
  switch (choice.kind) {
    case UnlockRule::Kind::DrawAny:
      // Draws from the whole rotation, so the current song or a locked one can come up; nothing is
      // unlocked here.
      nextPlayMusicInfoItemID = rotation[size_t(RandomIndex(int(rotation.size())))]->musicPath;
      return;
    case UnlockRule::Kind::UnlockForFree: UnlockAsNextSong(rotation[choice.index]->musicPath); return;
    case UnlockRule::Kind::Play:
    case UnlockRule::Kind::None: nextPlayMusicInfoItemID = rotation[choice.index]->musicPath; return;
  }
}

// Chooses the song and unlocks it in one step, then reports the unlock and raises the red point
// for music.
void GameCacheData::UnlockAsNextSong(const std::string& song) {
  nextPlayMusicInfoItemID = song;
  SetMusicUnlock(song, 1);
  if (reports_.Unclock_Suc) reports_.Unclock_Suc(song, "WinNext", 2);
  MusicUnlockRedPoint(1);
}

// Callers use the answer directly as an index, so count must be at least 1; each of them deals
// with an empty list first.
int GameCacheData::RandomIndex(int count) {
  if (engine::Engine* e = engine::Engine::Instance()) return e->random().Range(0, count);
  // The flag limits the warning to one per object, as the draw may be repeated many times without
  // an engine.
  if (!warnedNoRandom_)
    engine::Log::Warning("GameCacheData: no engine random source; songs are drawn from the store's own fixed sequence");
  warnedNoRandom_ = true;
  return ownRandom_.Range(0, count);
}

// ---- Per-song progress ----


void GameCacheData::UnlockAllMusic() {
  // An unlocked guide song serves as the sign that this pass has been done, so later calls return
  // at once. Songs with another unlock type than 0 are left as they are.
  if (GetMusicUnlock(GuideMusicName) == 1) return;
  for (const datatable_level& row : allMusicInfoItmes)
    if (row.musicUnlockType == 0) SetMusicUnlock(row.musicPath, 1);
}


// Disabled rows are counted too, so stars earned on a song stay in the sum after it is disabled.
int32_t GameCacheData::GetSumStarNumber() const {
  int32_t sum = 0;
  for (const datatable_level& row : allMusicInfoItmes) sum += GetMusicStarCrownCount(row.musicPath);
  return sum;
}

int32_t GameCacheData::GetThreeStarNumber() const {
  return int32_t(std::count_if(allMusicInfoItmes.begin(), allMusicInfoItmes.end(),
                               [this](const datatable_level& row) { return GetMusicStarCrownCount(row.musicPath) >= 3; }));
}


// Counts the songs with a best score other than 0, worked out afresh on each call;
// CompleteLevelNumbers is a separate stored counter.
int32_t GameCacheData::CompleteLevelNumber() const {
  return int32_t(std::count_if(allMusicInfoItmes.begin(), allMusicInfoItmes.end(),
                               [this](const datatable_level& row) { return GetMaxScore(row.musicPath) != 0; }));
}


// ---- Selections ----

std::vector<datatable_level> GameCacheData::GetSpecialMusicInfos() const {
  std::vector<std::string> given;  // songs the first login week hands out itself
  // Only the first entry is consulted, and front() needs the list to be non-empty. Without login
  // rewards no song is held back.
  if (!landRewards.empty()) {
    for (const LandReward* day : {&landRewards.front().TwoDay, &landRewards.front().SevenDay})
      if (day->landRweardType == LandRweardType::Music) given.push_back(day->musicName);
  }
  std::vector<datatable_level> songs;
  for (const datatable_level& row : allMusicInfoItmes) {
    if (!UnlockRule::Offers(UnlockRule::Offer::Special, row, GetMusicUnlock(row.musicPath), 0)) continue;
    if (std::find(given.begin(), given.end(), row.musicPath) != given.end()) continue;
    // Stores copies, so the result stays usable if the table changes later.
    songs.push_back(row);
  }
  return songs;
}

const datatable_level* GameCacheData::GetActivitesMusicInfo() const { return LowestOffered(UnlockRule::Offer::Activity); }

const datatable_level* GameCacheData::GetIntermalStartActivitesMusicInfo() const {
  return LowestOffered(UnlockRule::Offer::HomeActivity);
}

const datatable_level* GameCacheData::GetSettlementMusicInfo() const { return LowestOffered(UnlockRule::Offer::Settlement); }

// The rule gets both the unlock state and the settlement unlock count, and of the rows it accepts
// the lowest id wins, so the answer does not depend on table order.
const datatable_level* GameCacheData::LowestOffered(UnlockRule::Offer offer) const {
  return LowestId(allMusicInfoItmes, [this, offer](const datatable_level& row) {
    return UnlockRule::Offers(offer, row, GetMusicUnlock(row.musicPath), GetSettlementMusicUnlockNumber(row.musicPath));
  });
}

// Draws among enabled ordinary songs whose unlock state is exactly 0 and gives null when there are
// none. It does not unlock the song it returns.
const datatable_level* GameCacheData::GetRandomNotUnlockedMusic() {
  std::vector<const datatable_level*> locked;
  for (const datatable_level& row : allMusicInfoItmes)
    if (!row.disable && IsOrdinary(row) && GetMusicUnlock(row.musicPath) == 0) locked.push_back(&row);
  if (locked.empty()) return nullptr;
  return locked[size_t(RandomIndex(int(locked.size())))];
}

// Prefers hard songs the player has not unlocked; only when there are none does it draw from the
// unlocked ones. The result can be null.
const datatable_level* GameCacheData::GetChallengeLevel() {
  auto hardOrdinary = [](const datatable_level& row) {
    return !row.disable && row.difficultyType > 0 && row.gold == 0 && IsOrdinary(row);
  };
  std::vector<const datatable_level*> candidates;
  for (const datatable_level& row : allMusicInfoItmes)
    if (hardOrdinary(row) && GetMusicUnlock(row.musicPath) == 0) candidates.push_back(&row);
  if (candidates.empty()) {
    const std::string current = PlayerPlayMusicID();
    // The current song is left out of this second round, so the challenge does not repeat what is
    // being played.
    for (const datatable_level& row : allMusicInfoItmes)
      if (hardOrdinary(row) && GetMusicUnlock(row.musicPath) == 1 && row.musicPath != current) candidates.push_back(&row);
  }
  if (candidates.empty()) {
    engine::Log::Warning("GameCacheData: no challenge song: the level table has no hard ordinary song without gold "
                         "other than the current one");
    return nullptr;
  }
  return candidates[size_t(RandomIndex(int(candidates.size())))];
}

}  // namespace trilane
