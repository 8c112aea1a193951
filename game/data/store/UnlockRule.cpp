/*
 * Decides from ids, prices and unlock values alone which locked songs a screen offers and which
 * song comes next, keeping no state between calls.
 */
#include "game/data/store/UnlockRule.h"

#include <algorithm>

namespace trilane {

bool UnlockRule::Offers(Offer offer, const datatable_level& row, int32_t unlock, int32_t settlementOffers) {
  if (row.disable || unlock != 0) return false;
  switch (offer) {
    case Offer::Special: return row.id >= 900 && row.id <= 9999;
    case Offer::Activity: return row.id >= 10000 || row.gold != 0;
    case Offer::HomeActivity:
      // At 5 settlement offers id 25000 moves from Settlement to HomeActivity; id 20000 itself
      // matches both while the count is below 5.
      return row.id >= 10000 && row.id <= 30000 && (row.id <= 20000 || settlementOffers >= kSettlementOffers);
    case Offer::Settlement: return row.id >= 20000 && settlementOffers < kSettlementOffers;
  }
  return false;
}

UnlockRule::Choice UnlockRule::NextSong(const std::vector<RotationSong>& rotation, std::string_view current) {
  if (rotation.empty()) return {Kind::None, 0};
  if (std::all_of(rotation.begin(), rotation.end(), [](const RotationSong& s) { return s.unlocked; }))
    return {Kind::DrawAny, 0};

  // Stays 1 when current is not found. With three songs and the last one current it becomes 3, the
  // size, which selects the else branch below.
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
  // The walk does not wrap: songs before the current one are not tried.
  return {Kind::Play, 0};
}

}  // namespace trilane
