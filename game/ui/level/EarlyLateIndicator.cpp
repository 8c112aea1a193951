/*
 * Turns the timing of each hit into a short word on the HUD. Follow ties it to one run and one
 * text object; from then on OnHit decides for each reported hit whether the word shows, what it
 * says and where, and Update switches it off when its time is up. left_ is the link between them:
 * above 0 it holds the seconds the word has still to stand.
 */
#include "game/ui/level/EarlyLateIndicator.h"

#include <cmath>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

namespace {
// Canvas units below the lane's judgment point, clear of its ring and of the notes to come.
constexpr float kBelowGrade = 150.0f;
}  // namespace

// The threshold itself still counts as on time: 25 ms gives OnTime, 25.1 Late and -30 Early. An
// offset that is not a finite number is also taken as on time, so it shows no word.
EarlyLateIndicator::Timing EarlyLateIndicator::Of(double offsetMs) {
  if (!std::isfinite(offsetMs) || std::fabs(offsetMs) <= kThresholdMs) return Timing::OnTime;
  return offsetMs > 0 ? Timing::Late : Timing::Early;
}

// May be called again for each new run: the word goes off and the new subscription takes the place
// of the old one. A null run leaves it with no hits to follow.
void EarlyLateIndicator::Follow(ILevelRun* run, engine::Text* word) {
  word_ = word;
  left_ = 0;
  if (word_) word_->gameObject()->SetActive(false);
  hit_ = run ? run->hitTimed.Connect([this](const HitTiming& hit) { OnHit(hit); }) : Subscription();
}

void EarlyLateIndicator::OnHit(const HitTiming& hit) {
  if (!word_) return;
  GameCacheData* cache = GameCacheData::Instance();
  const Timing timing = Of(hit.offsetMs);
  // With the option off the hit changes nothing, so a word already standing still runs out through
  // Update.
  if (!cache || !cache->settings().EarlyLateShown()) return;
  // The word tells of the last hit only: one on time takes it away.
  if (timing == Timing::OnTime) {
    word_->gameObject()->SetActive(false);
    left_ = 0;
    return;
  }
  word_->text = timing == Timing::Late ? "late" : "early";
  if (InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance()) {
    const engine::Vector2 point = root->GetPosition(hit.at);
    engine::RectTransform::Require(word_->gameObject())->SetAnchoredPosition({point.x, point.y - kBelowGrade});
  }
  word_->gameObject()->SetActive(true);
  left_ = kShowSeconds;
}

void EarlyLateIndicator::Update() {
  // left_ is 0 whenever the word is off, so an idle indicator costs one comparison a frame.
  if (left_ <= 0 || !word_) return;
  left_ -= engine::Time::deltaTime();
  if (left_ <= 0) word_->gameObject()->SetActive(false);
}

}  // namespace trilane
