#pragma once
// Which songs the screens offer and which song follows a finished ordinary level, as pure
// functions of level rows and their stored unlock values. The callers apply the answers: they
// draw at random where the rule allows any song, and store and report a free unlock.
//
// Songs by id: below 900 ordinary (the rotation); 900 to 9999 special; 10000 and above activity
// songs, of which 20000 and above are also offered on the results screen.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/datatable_level.h"

namespace trilane {

class UnlockRule {
 public:
  // A results-screen song offered this many times is no longer offered there; the home screen
  // offers it instead.
  static constexpr int32_t kSettlementOffers = 5;

  static bool IsOrdinary(const datatable_level& row) { return row.id < 900; }
  // Enabled ordinary songs without a gold price take turns after each other.
  static bool InRotation(const datatable_level& row) { return !row.disable && IsOrdinary(row) && row.gold == 0; }

  // The screens' offers of a locked song ("MusicUnlock_" 0); a disabled row is never offered.
  enum class Offer {
    Special,       // the song list's special songs: id 900 to 9999
    Activity,      // an activity or gold song: id 10000 and above, or any song with a gold price
    HomeActivity,  // the home screen's: id 10000 to 20000, or up to 30000 once offered 5 times on results
    Settlement,    // the results screen's: id 20000 and above, offered fewer than 5 times so far
  };
  // `unlock` is the row's "MusicUnlock_" value, `settlementOffers` its
  // "SettlementMusicUnlockNumber_" count.
  static bool Offers(Offer offer, const datatable_level& row, int32_t unlock, int32_t settlementOffers);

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
