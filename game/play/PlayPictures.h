#pragma once
// How the play field draws its pictures in screen pixels: the art's note stadium, rings and
// bursts, looked up by name in the engine's picture catalogue on every draw (so a reloaded
// catalogue is never held stale). Each call falls back to the old triangle shape when its
// picture is not loaded, so a build without art still plays and reads the same.
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/DrawList.h"

namespace trilane::play_pictures {

inline constexpr const char* kNote = "play/note";
inline constexpr const char* kRing = "play/ring";
inline constexpr const char* kHitBurst = "play/hit_burst";
inline constexpr const char* kMissRing = "play/miss_ring";
inline constexpr const char* kCoin = "ui/coin";

// A stadium over `r`: round ends of radius r.height / 2.
void Pill(engine::DrawList& list, engine::Rect r, engine::Color color);
// A stadium over `outer` in `rim`, with a stadium `inset` pixels inside it in `body` on top. Where
// both colours are opaque the rim is left out under the body's straight middle, where the body
// hides it (the same pixels, about a third fewer blended); otherwise both stadiums are drawn whole.
void RimmedPill(engine::DrawList& list, engine::Rect outer, float inset, engine::Color rim, engine::Color body);
// The picture `name` centred on `centre`, `diameter` pixels across, tinted by `tint`; false when
// the picture is not loaded (nothing drawn: the caller draws its shape).
bool Disc(engine::DrawList& list, const char* name, engine::Vector2 centre, float diameter, engine::Color tint);
// The picture `name` stretched over `r`, tinted by `tint`; false when it is not loaded (nothing
// drawn).
bool Stretched(engine::DrawList& list, const std::string& name, engine::Rect r, engine::Color tint);

}  // namespace trilane::play_pictures
