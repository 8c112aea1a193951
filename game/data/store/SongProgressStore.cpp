#include "game/data/store/SongProgressStore.h"

namespace trilane {

bool SongProgressStore::Raise(PrefCache& cache, const std::string& id, int32_t value) {
  if (cache.Get(id) >= value) return false;
  cache.Set(id, value);
  return true;
}

int32_t SongProgressStore::RaiseMusicStarCrownCount(const std::string& id, int32_t value) {
  if (musicStarCrownCount_.Get(id) >= value) return 0;
  // The gain is measured against the preference store, which the cache mirrors.
  int32_t old = prefs_.Read(keys::MusicStarCrownCount, id);
  musicStarCrownCount_.Set(id, value);
  int32_t gain = value - old;
  if (reports_.UserAdd_Stars) reports_.UserAdd_Stars(gain);
  return gain;
}

}  // namespace trilane
