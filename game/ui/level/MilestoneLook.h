#pragma once
// The look that every milestone icon shares, on the HUD's strip and on the results screen: a star
// in gold, a crown in pink, a trophy in cyan (the three tiers of an endless run), each drawn as
// a gem in a diamond socket, and the object names the input replay finds them by.
#include "game/ui/Palette.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/AnimationCurve.h"

namespace trilane {

enum class MilestoneKind { Star, Crown, Trophy };

inline engine::Color MilestoneColor(MilestoneKind kind) {
  switch (kind) {
    case MilestoneKind::Star:
      return engine::Color::Hex(palette::kGold, 1);
    case MilestoneKind::Crown:
      return engine::Color::Hex(palette::kPink, 1);
    case MilestoneKind::Trophy:
      return engine::Color::Hex(palette::kCyan, 1);
  }
  return engine::Color::Hex(0xffffff, 1);
}

// "goStar", "goCrown" or "goTrophy".
inline const char* MilestoneObjectName(MilestoneKind kind) {
  switch (kind) {
    case MilestoneKind::Star: return "goStar";
    case MilestoneKind::Crown: return "goCrown";
    case MilestoneKind::Trophy: return "goTrophy";
  }
  return "goStar";
}

// An animation curve that holds `value` (for states that only set a property).
inline engine::AnimationCurve HoldCurve(float value) { return engine::AnimationCurve::Constant(0, 0.01f, value); }

}  // namespace trilane
