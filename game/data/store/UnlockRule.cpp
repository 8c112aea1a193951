#include "game/data/store/UnlockRule.h"

#include <algorithm>

namespace trilane {

UnlockRule::Choice UnlockRule::NextSong(const std::vector<RotationSong>& rotation, std::string_view current) {
  if (rotation.empty()) return {Kind::None, 0};
  if (std::all_of(rotation.begin(), rotation.end(), [](const RotationSong& s) { return s.unlocked; }))
    return {Kind::DrawAny, 0};

  size_t from = 1;
  for (size_t i = 0; i < rotation.size(); ++i)
    if (rotation[i].musicPath == current) {
      from = i + 1;
      break;
    }
  auto lockedAdvert = [](const RotationSong& s) { return s.advert && s.locked; };
  if (from < rotation.size()) {
    for (size_t i = from; i < rotation.size(); ++i) {
      if (rotation[i].unlocked) return {Kind::Play, i};
      if (lockedAdvert(rotation[i])) return {Kind::UnlockForFree, i};
    }
  } else {
    for (size_t i = 0; i < rotation.size(); ++i)
      if (lockedAdvert(rotation[i])) return {Kind::UnlockForFree, i};
  }
  return {Kind::Play, 0};
}

}  // namespace trilane
