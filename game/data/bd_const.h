#pragma once
// The constants table: tuning numbers loaded once at start-up from the table "bd_const" (a JSON
// object mapping field names to values). The play code takes its tuning from the save store's
// scene values instead; this table's load is still a step start-up waits for.
//
// Static by design: one table per process, filled by Init's load and read anywhere. Main thread
// only. Every field starts at zero (empty, false); Reset() returns them there.
#include <cstdint>
#include <string_view>
#include <vector>

namespace trilane {

class bd_const {
 public:
  static inline int32_t id = 0;
  static inline std::vector<int32_t> NextPriority;
  static inline float ConverCoinsPercent = 0;
  static inline float ConverTimeForward = 0;
  static inline float InputScale = 0;
  static inline float SlideSpeed = 0;
  static inline float ScoreSingle = 0;
  static inline int32_t IntHP = 0;
  static inline int32_t ReviveHP = 0;
  static inline float InvincibleTime = 0;
  static inline float CameraDamp = 0;
  // True once the table has been applied (or found missing everywhere, see Init).
  static inline bool hasInit = false;

  // Starts loading the table through ConfigLoader and returns; the fields change and hasInit turns
  // true when the load completes. When neither the catalogue nor the built-in copy has the table
  // the fields stay at zero and hasInit still turns true (logged), so start-up goes on.
  static void Init();

  // Walks the fields in declaration order and assigns each one the JSON object names: arrays and
  // objects are read into the field's type, other values converted to the field's int or float
  // (numbers, true/false, numeric strings), and a bool field takes only true/false. A value that
  // cannot be assigned is logged as "error: info:<field> value: <value>" and skipped; fields the
  // object does not name keep their values. Then hasInit is set. False, with nothing changed, when
  // the text is not a JSON object.
  static bool Apply(std::string_view jsonText);

  static void Reset();
};

}  // namespace trilane
