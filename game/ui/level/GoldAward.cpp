/*
 * Deals out the coin rows that end a won song. Show decides how many coins each row gets and makes
 * row 0; after that the coins drive the shower themselves, asking for the next row through Create
 * and handing themselves back through RecoveryPool. The pool is used before new coins are made,
 * and the last row's return leads to GoldAwardEnd, which passes control to the level runner.
 */
#include "game/ui/level/GoldAward.h"

#include <algorithm>

#include "game/audio/SoundEffects.h"
#include "game/data/GameCacheData.h"
#include "game/play/LevelRun.h"
#include "game/play/RhythmLine.h"
#include "game/ui/level/GoldAwardItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

GoldAward::GoldAward() : tapClip(sfx::CoinTap()) { instance_ = this; }

GoldAward::~GoldAward() {
  // Cleared only if it still points here, so a shower that was made later keeps its place.
  if (instance_ == this) instance_ = nullptr;
}

void GoldAward::Show() {
  isOver = false;
  for (GoldAwardItem* coin : goPool) engine::GameObject::Destroy(coin->gameObject());
  goPool.clear();
  // Without lanes no coin could ever come back to end the shower, so the end is called directly
  // and the player still gets the result.
  if (!rhythmLine) {
    engine::Log::Error("GoldAward: no rhythm line to rain coins on; straight to the result");
    GoldAwardEnd();
    return;
  }
  // With the defaults this gives 20 rows of 3, and the loop below takes one coin from each of 10
  // different rows: 50 coins in all.
  goldNumber.assign(std::max(0, horizontalNumber), number);
  std::vector<int> rows;
  for (int i = 0; i < horizontalNumber; ++i) rows.push_back(i);
  engine::RandomSource& random = engine::Engine::Instance()->random();
  for (int k = 0; k < subtractionNumber && !rows.empty(); ++k) {
    // Each drawn row leaves the list, so no row can lose two coins.
    int at = random.Range(0, static_cast<int>(rows.size()));
    goldNumber[rows[at]] = number - 1;
    rows.erase(rows.begin() + at);
  }
  horizontalFrequency = 0;
  // Must differ from 0, or Create(0) would take the first row for one already made.
  frequency = -1;
  Create(0);
}

GoldAwardItem* GoldAward::TakeCoin() {
  if (!goPool.empty()) {
    GoldAwardItem* coin = goPool.front();
    goPool.erase(goPool.begin());
    return coin;
  }
  ++made_;
  return GoldAwardItem::Create(goParent ? goParent : gameObject());
}

void GoldAward::Create(int horizontal) {
  // Each coin of a row asks for the next row as it enters the screen. The first request makes it
  // and stores its number; the others match that number and return. Requests after the last row
  // end here too.
  if (horizontal >= horizontalNumber || horizontal == frequency || !rhythmLine) return;
  frequency = horizontal;
  std::vector<int> lanes{0, 1, 2};
  if (goldNumber[horizontal] == 2) {
    // The empty lane is 0 or 1: lane 2 always carries a coin in a two-coin row.
    int a = engine::Engine::Instance()->random().Range(0, 2);
    lanes.erase(lanes.begin() + a);
  }
  for (int lane : lanes) {
    GoldAwardItem* coin = TakeCoin();
    coin->gameObject()->SetActive(true);
    coin->gameObject()->SetParent(goParent ? goParent : gameObject(), false);
    engine::Vector3 at = rhythmLine->GetVec(lane);
    at.z += intervalNumber;
    coin->transform().SetPosition(at);
    coin->Init(rhythmLine, horizontalFrequency, lane);
  }
  ++horizontalFrequency;
}

// The coin is reset before it is pooled, as TakeCoin hands it out as it is. With 20 rows, row 19
// ends the shower; its other coins also call GoldAwardEnd, where isOver stops them.
void GoldAward::RecoveryPool(GoldAwardItem* coin, int row) {
  coin->gameObject()->SetActive(false);
  coin->DataReset();
  goPool.push_back(coin);
  if (row + 1 == horizontalNumber) GoldAwardEnd();
}

void GoldAward::PlayTapSound() {
  GameCacheData* store = GameCacheData::Instance();
  audioSource->PlayOneShot(tapClip, store ? static_cast<float>(store->SoundSwitch()) : 1.0f);
  ++taps_;
}

void GoldAward::GoldAwardEnd() {
  if (isOver) return;
  isOver = true;
  ++ends_;
  if (ILevelRun* run = ILevelRun::Current())
    run->ShowResult();
  else
    engine::Log::Error("GoldAward: no level runner to show the result");
}

}  // namespace trilane
