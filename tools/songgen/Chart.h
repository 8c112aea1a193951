#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace songgen {

// Payload codes the game reads from a choreography track.
enum class ChartCode : int {
    Tap = 1,
    DoubleTap = 8,
    Hold = 16,
    DoubleHold = 32,
    ThemeChange = 88,
};

// The text payload that marks the end of the song.
inline constexpr const char* kEndMarkText = "1000";

// One event of the "Notes" track. Samples are frames of the clip. A hold (code 16 or 32) is two
// events: its head with start < end, and its end piece, an event of the same code whose start and
// end both equal the head's end. `text` is set only for the end mark (code 0 then).
struct ChartEvent {
    std::int64_t start = 0;
    std::int64_t end = 0;
    int code = 0;
    std::string text;
};

struct Chart {
    std::vector<ChartEvent> events;  // in start order
    std::int64_t minGapSamples = 0;  // the smallest distance the builder kept between notes
};

}  // namespace songgen
