#pragma once
// One note event of a chart, already placed on a lane, and the codes a chart's events carry.
// Times are samples of the song's audio.
namespace trilane {

// The integer payloads of a chart's events, and the text of its end mark.
namespace chart_code {
inline constexpr int kTap = 1;
inline constexpr int kDoubleTap = 8;
inline constexpr int kHold = 16;  // a hold piece: its end piece starts and ends at once
inline constexpr int kDoubleHold = 32;
inline constexpr int kThemeChange = 88;
inline constexpr const char* kEndMark = "1000";

constexpr bool IsSingle(int code) { return code == kTap || code == kHold; }
constexpr bool IsDouble(int code) { return code == kDoubleTap || code == kDoubleHold; }
constexpr bool IsHold(int code) { return code == kHold || code == kDoubleHold; }
}  // namespace chart_code

struct NewChartEvent {
  int GetIntValue = 0;   // payload code (chart_code)
  int StartSample = 0;
  int EndSample = 0;     // equal to StartSample for an instant (and for a hold's end piece)
  int Track = 0;         // lane: 0 left, 1 middle, 2 right
  bool IsDouble = false; // one of the two halves of a double note
};

}  // namespace trilane
