#pragma once
// One timed event of a choreography track. Times are samples of the song (frames of its clip at
// the choreography's sample rate). StartSample == EndSample is an instant; otherwise the event
// spans [StartSample, EndSample]. The payload is nothing, an integer, or a text.
#include <string>
#include <string_view>
#include <variant>

namespace choreo {

struct ChoreoEvent {
  int StartSample = 0;
  int EndSample = 0;
  std::variant<std::monostate, int, std::string> payload;

  bool IsOneOff() const { return StartSample == EndSample; }
  bool HasIntPayload() const { return std::holds_alternative<int>(payload); }
  bool HasTextPayload() const { return std::holds_alternative<std::string>(payload); }
  // 0 when the payload is not an integer.
  int GetIntValue() const { return HasIntPayload() ? std::get<int>(payload) : 0; }
  // Empty when the payload is not a text; valid while the event lives.
  std::string_view GetTextValue() const {
    return HasTextPayload() ? std::string_view(std::get<std::string>(payload)) : std::string_view();
  }
};

}  // namespace choreo
