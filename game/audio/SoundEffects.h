#pragma once
// The game's short sound effects, synthesised at start rather than shipped as files: each call
// makes a fresh mono clip of a few dozen milliseconds (cheap; owners keep theirs).
#include <memory>

#include "platform/engine/audio/AudioClip.h"

namespace trilane::sfx {

// The tap of a hit note: a decaying 1.8 kHz tone over a short noise burst, 40 ms.
std::shared_ptr<const engine::AudioClip> HitClick();
// A countdown tick of the revive offer: a dry wooden knock, 60 ms.
std::shared_ptr<const engine::AudioClip> CountdownTick();
// A coin caught in the end-of-song shower: two bright partials a fifth apart, 120 ms.
std::shared_ptr<const engine::AudioClip> CoinTap();
// A milestone revealed on the results screen: a bell-like ping, 250 ms.
std::shared_ptr<const engine::AudioClip> StarReveal();
// A song cleared with a milestone: a rising major arpeggio, 600 ms.
std::shared_ptr<const engine::AudioClip> VictoryChime();

}  // namespace trilane::sfx
