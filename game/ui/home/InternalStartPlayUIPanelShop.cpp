// The home screen's side of the theme shop.
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/NewRoleUIPanel.h"
#include "platform/engine/ui/Image.h"

namespace trilane {

void InternalStartPlayUIPanel::ShopButtonClick() {
  AnalyticsUtility::Track_Home_Click("Skin");
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  newRoleUIPanel = root ? root->GetNewRoleUIPanel() : nullptr;
  if (newRoleUIPanel) newRoleUIPanel->Show(this);
}

void InternalStartPlayUIPanel::SetBgImageColor() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!bgImage || !cache) return;
  const int theme = cache->PlayerDefaultTheme();
  for (const NewThemeData& data : cache->newThemeDatas)
    if (data.id == theme) {
      // The theme gives the tint; the shade keeps its own alpha so the lanes show through.
      engine::Color tint = data.startBgColor;
      tint.a = bgImage->color.a;
      bgImage->color = tint;
      return;
    }
}

}  // namespace trilane
