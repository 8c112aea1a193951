#pragma once
// Reads choreography assets (UTF-8 JSON, docs/choreography-format.md) from a file or from text
// already in memory (the asset catalogue reads files on a worker and hands over the bytes).
// Thread-safe. Bad input is refused with one clear message naming the asset and the place in it
// ("tracks[0].events[12]: end 100 is before start 200"); out-of-order events are accepted, sorted
// stably by start, and a warning is logged.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/choreography/Choreography.h"
#include "platform/engine/FileLimits.h"

namespace choreo {

class ChoreographyLoader {
 public:
  static constexpr int kFormat = 1;
  // More events than this in one asset is refused: no song needs it, and a corrupt or hostile file
  // must not make the game build millions of notes.
  static constexpr int kMaxEvents = 200000;
  static constexpr std::size_t kMaxTextBytes = engine::FileLimits::kChart.maxBytes;
  static constexpr int kMaxSampleRate = 384000;

  // `origin` names the text in messages (a path or an asset address). Null, with `error` set, on
  // failure.
  static std::shared_ptr<Choreography> FromText(std::string_view text, std::string_view origin, std::string& error);
  static std::shared_ptr<Choreography> FromFile(const std::string& path, std::string& error);
};

}  // namespace choreo
