#pragma once
// The enumerations that more than one subsystem shares. Their numbers are part of the data: the
// level table and the preference store hold them as plain ints, so each value is written out and
// must never be renumbered. The spellings (Rweard, Itme, Prefect) are the game's own names.
#include <cstdint>

namespace trilane {

// Kind of bonus a role gives (RoleAssets::RoleAttributeType).
enum class AttributeType : int32_t { None = 0, Gold = 1, Hp = 2 };

// Prize kind of login days, scratch-card prizes, push rewards, challenge rewards, board and dice
// cells.
enum class LandRweardType : int32_t {
  None = 0,
  Diamond = 1,
  Role = 2,
  Music = 3,
  Free = 4,
  DiamondAndRole = 5,
  DiamondAndMusic = 6,
};

// Entries of the automatic pop-up sequence on the home screen.
enum class AllAutoUIPanel : int32_t {
  LoginUIPanel = 0,
  PlayDiceUIPanel = 1,
  DailyRewardUIPanel = 2,
  PushOrChallengeUIPanel = 3,
  RateUIPanel = 4,
};

// Direction argument of the currency updates.
enum class IncreaseOrDecrease : int32_t { Increase = 0, Decrease = 1 };

// Layout direction of a sound-wave display.
enum class DirectionType : int32_t { None = 0, Left = 1, Right = 2, Special = 3, LeftDown = 4, RightDown = 5 };

// Which screen a sound-wave display or a song list sits on.
enum class UIType : int32_t { InternalUI = 0, ExternalUI = 1, NewExternalUI = 2 };

// Judgment of a hit.
enum class ComboType : int32_t { None = -1, Miss = 0, Great = 1, Prefect = 2, Cool = 3 };

// Phase of the sound-wave colours and of the results score display.
enum class PhaseType : int32_t { None = 0, One = 1, Two = 2, Three = 3, Four = 4 };

// Unlock kind of a song (datatable_level::musicUnlockType) and of a scene theme.
enum class MusicUnlockType : int32_t {
  None = 0,
  Gold = 1,
  Advertising = 2,
  GoldOrAdvertising = 3,
  DiamondOrAdvertising = 4,
  Diamond = 5,
};

// Kind of a daily reward (RewardData::rweardType).
enum class RweardType : int32_t {
  Gold = 0,
  Diamond = 1,
  MusicItem = 2,
  GoldAddDiamond = 3,
  GoldAddMusicItem = 4,
  DiamondAddMusicItem = 5,
  GoldDiamondAddMusicItem = 6,
  Role = 7,
};

// Lane of a note.
enum class UserClickTrackType : int32_t { None = 0, Left = 1, Middle = 2, Right = 3 };

// Kind of note.
enum class RhythmItmeType : int32_t { None = 0, Short = 1, Long = 2 };

// Domain of datatable_level::labelType: which song-list page and badge a song gets.
enum class LabelType : int32_t { None = 0, Hot = 1, New = 2 };

// Which builder made a song-list row.
enum class InitMusicItemType : int32_t { Home = 0, Settlement = 1 };

// Domain of datatable_level::difficultyType; above None the song is a hard one.
enum class DifficultyType : int32_t { None = 0, Difficulty = 1, Expert = 2 };

// Where an advert is shown: the menus or inside a level.
enum class SceneType : int32_t { External = 0, Internal = 1 };

// How a role is obtained.
enum class RoleUnlockType : int32_t {
  None = 0,
  Gold = 1,
  Advertising = 2,
  GameNumber = 3,
  Reward = 4,
  Lottery = 5,
  Login = 6,
  Monopoly = 7,
  PlayDice = 8,
};

// How a theme is unlocked.
enum class ThemeUnlockType : int32_t { None = 0, Gold = 1, Advertising = 2 };

}  // namespace trilane
