// The results screen's hand-over to the song offer.
#include "game/data/GameCacheData.h"
#include "game/services/NativeAdPanel.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/level/NewSkinUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"

namespace trilane {

bool SettlementUIPanel::OfferSong() {
  GameCacheData* cache = GameCacheData::Instance();
  const datatable_level* song = cache ? cache->GetSettlementMusicInfo() : nullptr;
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  NewSkinUIPanel* offer = song && root ? root->GetNewSkinUIPanel() : nullptr;
  if (!offer) return false;
  const datatable_level offered = *song;
  // Counted on disk before the ring shows the step.
  cache->SetSettlementMusicUnlockNumber(offered.musicPath);
  cache->CommitNow();
  if (NativeAdPanel* native = NativeAdPanel::Instance()) native->HideNativeAD();
  offer->Show(offered);
  return true;
}

}  // namespace trilane
