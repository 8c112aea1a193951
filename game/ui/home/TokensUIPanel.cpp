#include "game/ui/home/TokensUIPanel.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/level/GoldMoveAnimator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

using engine::GameObject;

namespace {
// A coin scatters by up to this many canvas units each way before it flies to the icon.
constexpr int kScatter = 150;
}  // namespace

const UIPanelDescription TokensUIPanel::kDescription = {
    .typeName = "TokensUIPanel",
    .slot = 22,
    .order = 7,
    .templateName = "UI/TokensUIPanel",
    .layout = "TokensUIPanel",
    .layer = UIPanelType::Permanent,
};

void TokensUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, coinsButton);
  TRILANE_BIND(binding, goldIcon);
  TRILANE_BIND(binding, coinsText);
  TRILANE_BIND(binding, goPlus);
  TRILANE_BIND(binding, goRad);
  TRILANE_BIND(binding, tokenParent);
  BuildLayout(binding);
}

void TokensUIPanel::Start() { BindCoinsButton(); }

void TokensUIPanel::BindCoinsButton() {
  if (started_) return;
  started_ = true;
  // The gold button opens the gold panel, so it is bound only when the game has one.
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  coinsButtonBound_ = root && root->panels.Find<GoldUIPanel>() != nullptr;  // made on the first tap
  if (coinsButton) {
    coinsButton->interactable = coinsButtonBound_;
    if (coinsButtonBound_) coinsButton->onClick.AddListener([this] { CoinsButtonClick(); });
  }
  if (goPlus) goPlus->SetActive(coinsButtonBound_);
  if (!coinsButtonBound_ && goRad) goRad->SetActive(false);
}

int TokensUIPanel::PlayerGold() {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->PlayerGold() : 0;
}

void TokensUIPanel::SetText(int value) {
  if (coinsText) coinsText->text = engine::Format("{0}", value);
}

void TokensUIPanel::Init() {
  BindCoinsButton();
  ShowHide(true);
  GameCacheData* cache = GameCacheData::Instance();
  // A red dot invites a tap, so only while the gold panel can open and has a video left today
  // (counting yesterday's videos as spent would hide it on a new day).
  RedPointShowHide(coinsButtonBound_ && cache && cache->GoldAdvertsLeft() > 0);
}

void TokensUIPanel::ShowHide(bool isShow) {
  if (isShow) {
    count_.Kill(false);
    SetText(PlayerGold());
  }
  NewShowHide(isShow);
}

void TokensUIPanel::NewShowHide(bool isShow) { gameObject()->SetActive(isShow); }

void TokensUIPanel::CurrencyData() {
  count_.Kill(false);
  SetText(PlayerGold());
}

void TokensUIPanel::RedPointShowHide(bool isShow) {
  if (goRad) goRad->SetActive(isShow);
}

int TokensUIPanel::DisplayedGold(int fallback) const {
  if (!coinsText) return fallback;
  const std::string& text = coinsText->text;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

void TokensUIPanel::UpDateCurrencyData() { UpDateCurrencyData(PlayerGold()); }

void TokensUIPanel::UpDateCurrencyData(int number) {
  int from = DisplayedGold(number);
  count_.Kill(false);
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  if (!tweens || from == number) {
    SetText(number);
    return;
  }
  count_ = tweens->FromTo(static_cast<float>(from), static_cast<float>(number), kCountSeconds,
                          [this](float v) { SetText(static_cast<int>(std::floor(v))); });
  // The last step lands exactly on the target, whatever the float steps were.
  count_.SetUpdate(engine::TimeMode::Unscaled)
      .SetLink(gameObject(), tween::LinkMode::KillOnDestroy)
      .OnComplete([this, number] { SetText(number); });
}

GameObject* TokensUIPanel::MakeMoveGold() {
  UILayoutBinding none;
  GameObject* coin = UILayoutBuilder::BuildPart(kDescription.layout, "goMoveGold", tokenParent, none);
  if (coin) coin->AddComponent<GoldMoveAnimator>();
  return coin;
}

void TokensUIPanel::GoldAnimator(engine::Vector2 startVec, std::function<void()> action) {
  engine::Engine* engine = engine::Engine::Instance();
  if (countVlaue <= 0 || !tokenParent || !goldIcon || !engine) {
    engine::Log::Warning("TokensUIPanel: no coins to fly; the gold is counted at once");
    UpDateCurrencyData();
    if (action) action();
    return;
  }
  engine::Vector2 pivot = engine::RectTransform::Require(tokenParent)->pivot();
  engine::Vector3 target = goldIcon->transform.position();
  // Flights take random times: the count starts with the first coin to land and the burst ends
  // with the last, whichever coins those are.
  auto landed = std::make_shared<int>(0);
  auto arrived = [this, landed, total = countVlaue, action = std::move(action)] {
    if (++*landed == 1) UpDateCurrencyData();
    if (*landed == total && action) action();
  };
  for (int i = 0; i < countVlaue; ++i) {
    GameObject* coin = MakeMoveGold();
    if (!coin) {  // a broken layout (logged): the coin counts as landed
      arrived();
      continue;
    }
    coin->transform.localScale = engine::Vector3::one();
    // Anchored at the parent's pivot, so the anchored position is the local position.
    engine::RectTransform* rect = engine::RectTransform::Require(coin);
    rect->SetAnchors(pivot, pivot);
    rect->SetAnchoredPosition(startVec);
    coin->SetActive(true);
    int a = engine->random().Range(-kScatter, kScatter);
    int b = engine->random().Range(-kScatter, kScatter);
    engine::Vector3 scatter{startVec.x + static_cast<float>(a), startVec.y + static_cast<float>(b), 0};
    coin->GetComponent<GoldMoveAnimator>()->TokensGoldAnimator(scatter, target, arrived);
  }
}

void TokensUIPanel::SettlementGoldAnimator(engine::Vector2 startVec, std::function<void()> action) {
  GoldAnimator(startVec, std::move(action));
}

void TokensUIPanel::ChallengeLevelGoldAnimator(engine::Vector2 startVec, std::function<void()> action) {
  GoldAnimator(startVec, std::move(action));
}

void TokensUIPanel::CoinsButtonClick() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!root || !root->GetGoldUIPanel()) {
    engine::Log::Info("TokensUIPanel: no gold panel to open");
    return;
  }
  root->GetGoldUIPanel()->Init(false);
}

}  // namespace trilane
