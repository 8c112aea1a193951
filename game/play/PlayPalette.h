#pragma once
// The colours of the play field, as 0xRRGGBB for engine::Color::Hex(hex, alpha): the night behind
// the lanes and the judgments' words and bursts. The screens' palette (game/ui/Palette.h) takes
// these roles from here, so a shade is still one line.
#include <cstdint>

namespace trilane::palette {

constexpr uint32_t kInk = 0x05060d;      // the night behind everything; dim veils over the lanes
constexpr uint32_t kPerfect = 0xfff27a;  // the judgments' words and bursts over the lanes
constexpr uint32_t kGreat = 0x7ad7ff;
constexpr uint32_t kMiss = 0xff5a78;

}  // namespace trilane::palette
