#pragma once
// One row of the level table: one song. Filled from the table file by member name; the game never
// writes a row. The id range classifies the song:
//   below 900         ordinary songs (the rotation, random unlock offers, challenge candidates)
//   900 to 9999       special songs, the daily-reward song prizes
//   10000 and above   activity songs (10000 to 20000 on the home screen)
//   20000 and above   results-screen offers (20001 to 30000 move to the home screen after 5 offers)
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trilane {

struct datatable_level {
  int32_t id = 0;
  int32_t group = 0;
  std::string musicName;  // display name
  std::string artName;    // artist
  std::string musicPath;  // the song's key in every save key, asset address and song reference
  std::string headSprite; // icon name
  std::string scene;      // the level scene that plays the song
  float baseSpeed = 0;     // starting note speed
  float variableSpeed = 0; // speed step of the speed-ups
  int32_t difficultyType = 0;  // DifficultyType; above 0 a hard song
  int32_t gold = 0;            // nonzero: a gold song (activity slot, never in the rotation)
  int32_t ad = 0;              // 1: unlocked by an advert
  int32_t musicUnlockType = 0; // MusicUnlockType; 0 free from the start
  bool leadInTimeDisable = false;
  bool builtin = false;
  bool disable = false;        // never played; references fall back to the guide song
  int32_t labelType = 0;       // LabelType
  int32_t musicType = 0;
  int32_t newSortId = 0;       // sort key of the song-list pages
  int32_t endOrder = 0;
  std::vector<float> speedAdd;

  // The row that the table member named `key` describes. Absent members keep the zero value; a
  // member of the wrong type is logged and keeps the zero value. The member name is the row's
  // identity: an `id` that is absent or disagrees with it is replaced by `key` (logged).
  static datatable_level FromJson(const nlohmann::json& row, int32_t key);
};

}  // namespace trilane
