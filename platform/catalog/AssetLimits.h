#pragma once
// The size limit of each asset the catalogue serves, by the kind its address names: the top-level
// "catalog.json" is a manifest, and otherwise the extension tells (case aside): ".json" a data
// table, ".asset" a chart, ".mp3", ".ogg", ".wav" and ".flac" audio, ".png", ".jpg", ".jpeg",
// ".bmp", ".tga" and ".gif" a picture; anything else is an asset of the general limit. The limits
// themselves are engine::FileLimits.
//
// The kind goes by the address alone, so a pack can be checked when it is scanned, before any
// load: a file over its limit is left out of the pack and the address falls back to what else
// serves it. Stateless and thread-safe.
#include <string_view>

#include "platform/engine/FileLimits.h"

namespace catalog {

class AssetLimits {
 public:
  static const engine::FileKind& ForAddress(std::string_view address);
};

}  // namespace catalog
