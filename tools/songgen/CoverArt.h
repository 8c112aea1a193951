#pragma once

#include <cstdint>
#include <vector>

#include "tools/songgen/SongEntry.h"

namespace songgen {

// An abstract square cover made from the song's seed and mood: a gradient sky in the mood's
// colours, a few layers of soft-edged shapes (sun and stripes, rings, bokeh, bands, shards),
// grain and a vignette. No text.
class CoverArt {
public:
    static constexpr int kSize = 512;

    // kSize * kSize pixels, three bytes each (RGB), rows from the top.
    std::vector<std::uint8_t> Render(const SongEntry& entry) const;
};

}  // namespace songgen
