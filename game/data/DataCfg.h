#pragma once
// The holder of the level table "datatable_level": a JSON object whose member names are row ids
// and whose values are the rows (datatable_level::FromJson). Static by design: one table per
// process, loaded once at start-up and read by the save store's InitData and the song lookups.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/data/datatable_level.h"

namespace trilane {

class DataCfg {
 public:
  // Table name -> loaded. Init adds "datatable_level" as false; its load sets it true.
  static inline std::map<std::string, bool> flags;
  // Row id -> row, in ascending id (the table's own order); empty until the load completes, then
  // replaced as a whole.
  static inline std::map<int32_t, datatable_level> datatable_levels;

  // Registers the flag and starts loading the table through ConfigLoader; returns at once. When
  // the catalogue's table has no usable row the built-in copy is tried. When no source gives a row
  // the flag stays false (logged as an error): there is no song to play.
  static void Init();
  // True when every flag is true (also when there are none).
  static bool hasInit();

  // Replaces the table with the rows of the text. Members whose name is not a decimal integer, or
  // whose value is not an object, are logged and skipped. False, with the table unchanged, when
  // the text is not a JSON object or holds no usable row.
  static bool Apply(std::string_view jsonText);

  static void Reset();
};

}  // namespace trilane
