#pragma once
// Which song follows a finished ordinary level, as a pure function of the rotation (the enabled
// ordinary songs without a gold price, in the store's song order) and the current song. The
// caller applies the answer: it draws at random for DrawAny, and for UnlockForFree stores the
// unlock and reports it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace trilane {

class UnlockRule {
 public:
  struct RotationSong {
    std::string_view musicPath;
    bool unlocked = false;  // "MusicUnlock_" is 1
    bool locked = false;    // "MusicUnlock_" is 0 (other values are neither)
    bool advert = false;    // unlocked by a video (row ad 1)
  };

  enum class Kind {
    None,           // the rotation is empty
    Play,           // rotation[index] follows as it is
    UnlockForFree,  // rotation[index] is a locked advert song: it is unlocked and follows
    DrawAny,        // the whole rotation is unlocked: any of it may follow
  };

  struct Choice {
    Kind kind = Kind::None;
    size_t index = 0;
    bool operator==(const Choice&) const = default;
  };

  // The walk starts right after the current song (at the second song when the current one is not
  // in the rotation): the first unlocked song follows, or the first locked advert song met before
  // it is unlocked for free; locked songs of other kinds are passed over. When the current song
  // ends the rotation only a locked advert song is looked for, from the start. With nothing found
  // the rotation's first song follows.
  static Choice NextSong(const std::vector<RotationSong>& rotation, std::string_view current);
};

}  // namespace trilane
