#pragma once
// The colours the game's screens are drawn in, by role, as 0xRRGGBB for engine::Color::Hex(hex,
// alpha). One place, so a panel reads as "gold on plum" and a change of shade is one line. Layout
// files name these roles ("color": "plum"); UILayoutBuilder::PaletteColor maps the names, and
// docs/style-guide.md says what each role is for.
#include <cstdint>

#include "game/play/PlayPalette.h"  // ink and the judgments' colours

namespace trilane::palette {

constexpr uint32_t kPlum = 0x1b1140;      // cards and panels
constexpr uint32_t kPink = 0xff4fa3;      // the accent: play, countdown rings, crowns
constexpr uint32_t kGold = 0xffc93c;      // coins, stars, rewards
constexpr uint32_t kCyan = 0x35d0ff;      // the score pill, trophies
constexpr uint32_t kLavender = 0xc9c2ff;  // secondary text (artists, captions)
constexpr uint32_t kGreen = 0x3ccf6e;     // buttons that play an advert
constexpr uint32_t kMuted = 0x5a5478;     // quiet buttons (no, thanks)
constexpr uint32_t kWarning = 0xffb0b0;   // hints that something is not available
constexpr uint32_t kAlert = 0xff3b5c;     // red points, the expert badge
constexpr uint32_t kGrape = 0x3a1d5c;     // secondary buttons on a card
constexpr uint32_t kDusk = 0x2a1f4d;      // notices over the loading screen
constexpr uint32_t kWhite = 0xffffff;     // the text on every dark surface

}  // namespace trilane::palette
