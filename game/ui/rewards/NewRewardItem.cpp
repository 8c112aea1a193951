/*
 * Turns a laid-out card object into a pickable prize card. Attach finds the parts, builds three
 * clips in code and binds the button; Init then supplies the panel, without which a click is
 * ignored, and clears the card. A prize arrives either from SetRewardData or, for the first pick,
 * from a draw made inside the click. A pick runs in a fixed order: mark the card, settle the
 * prize, pay and commit, start the turn-over, then tell the panel, which may deal the other cards.
 * Song icons are held in a shared cache until replaced or the card is destroyed.
 */
#include "game/ui/rewards/NewRewardItem.h"

#include "game/data/AssetUtility.h"
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/common/SongIconCache.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/rewards/DailyRewardUIPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;

namespace {

// A part that is not found is logged and comes back null. A found object that lacks the wanted
// component is also null, but without a log from here.
template <typename T>
T* PartOf(GameObject* card, const char* name) {
  GameObject* object = card->FindDescendant(name);
  if (!object) {
    engine::Log::Errorf("NewRewardItem: {0} has no {1}", card->name, name);
    return nullptr;
  }
  // A GameObject is the part itself rather than a component on it, so the GetComponent branch must
  // not be compiled for that type.
  if constexpr (std::is_same_v<T, GameObject>)
    return object;
  else
    return object->GetComponent<T>();
}

std::string Song() {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->PlayerPlayMusicID() : std::string();
}

AnimationCurve Hold(float value) { return AnimationCurve::Constant(0, 0.01f, value); }

// `before` up to `at`, `after` from then on (for switching a part on or off mid-clip).
AnimationCurve Step(float at, float before, float after) {
  // Two keys a millisecond apart make a linear curve act as a switch: with `at` 0.14 the value
  // stays at `before` until 0.139 and is `after` at 0.14. `at` has to be above 0.001 to keep the
  // keys in order.
  return AnimationCurve::Through({{0, before}, {at - 0.001f, before}, {at, after}}, AnimationCurve::Interpolation::Linear);
}

// The turn-over: the back narrows to nothing, then the face widens from nothing.
AnimationClip PickClip() {
  constexpr float kHalf = 0.14f;
  AnimationClip clip;
  // Back and face change places at 0.14 s, when both have no width, so the swap is not seen. The
  // face overshoots to 1.08 at 0.28 s and settles at 1 at 0.36 s.
  clip.Add("goBack", AnimatedProperty::LocalScaleX, AnimationCurve::EaseInOut(0, 1, kHalf, 0))
      .Add("goBack", AnimatedProperty::Active, Step(kHalf, 1, 0))
      .Add("goFace", AnimatedProperty::Active, Step(kHalf, 0, 1))
      .Add("goFace", AnimatedProperty::LocalScaleX,
           AnimationCurve::Through({{0, 0}, {kHalf, 0}, {2 * kHalf, 1.08f}, {2 * kHalf + 0.08f, 1}},
                                   AnimationCurve::Interpolation::Smooth))
      .Add("goFace", AnimatedProperty::LocalScaleY,
           AnimationCurve::Through({{0, 1}, {2 * kHalf, 1.08f}, {2 * kHalf + 0.08f, 1}},
                                   AnimationCurve::Interpolation::Smooth));
  return clip;
}

// A card left to pick by video bobs gently until the next pick is bought.
AnimationClip TipsClip() {
  AnimationClip clip;
  // The first and last keys are equal, so the 0.9 s loop repeats without a jump.
  AnimationCurve bob = AnimationCurve::Through({{0, 1}, {0.45f, 0.94f}, {0.9f, 1}}, AnimationCurve::Interpolation::Smooth);
  clip.Add("goBack", AnimatedProperty::LocalScaleX, bob).Add("goBack", AnimatedProperty::LocalScaleY, bob);
  clip.loop = true;
  return clip;
}

// Puts the back at full size again, since the bob can be cut off at a smaller scale. It leaves the
// Active flags alone, so it does not turn a card face down.
AnimationClip NormalClip() {
  AnimationClip clip;
  clip.Add("goBack", AnimatedProperty::LocalScaleX, Hold(1)).Add("goBack", AnimatedProperty::LocalScaleY, Hold(1));
  return clip;
}

}  // namespace

// Call once per card: a second call would add another component, another animator and a second
// click listener.
NewRewardItem* NewRewardItem::Attach(GameObject* card) {
  auto* item = card->AddComponent<NewRewardItem>();
  item->button = card->GetComponent<engine::Button>();
  if (!item->button) engine::Log::Errorf("NewRewardItem: {0} is not a button; it cannot be picked", card->name);
  item->goBack = PartOf<GameObject>(card, "goBack");
  item->goFace = PartOf<GameObject>(card, "goFace");
  item->headImage = PartOf<engine::Image>(card, "headImage");
  item->goMusic = PartOf<GameObject>(card, "goMusic");
  item->musicHead = PartOf<engine::Image>(card, "musicHead");
  item->roleHead = PartOf<engine::Image>(card, "roleHead");
  item->goldNumberText = PartOf<engine::Text>(card, "goldNumberText");
  auto* animator = card->AddComponent<engine::Animator>();
  animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  animator->AddState("DailyReward_Pick", PickClip());
  animator->AddState("DailyReward_Tips", TipsClip());
  animator->AddState("DailyReward_Normal", NormalClip());
  item->rewardAnimator = animator;
  if (item->button) item->button->onClick.AddListener([item] { item->RewardButtonClick(); });
  return item;
}

void NewRewardItem::Init(DailyRewardUIPanel* panel) {
  panel_ = panel;
  // An empty prize is what later tells RewardButtonClick that this is the first pick and a draw is
  // needed.
  rewardData.reset();
  musicName.clear();
  isUnlock = true;
  isReward = false;
  // Stopped before the scales are reset, so that a running bob or turn-over does not write over
  // them.
  if (rewardAnimator) rewardAnimator->Stop();
  if (goBack) {
    goBack->SetActive(true);
    goBack->transform.localScale = engine::Vector3::one();
  }
  if (goFace) {
    goFace->SetActive(false);
    goFace->transform.localScale = engine::Vector3::one();
  }
  HidePictures();
}

void NewRewardItem::HidePictures() {
  if (headImage) SetOn(headImage->gameObject(), false);
  SetOn(goMusic, false);
  if (roleHead) SetOn(roleHead->gameObject(), false);
  if (goldNumberText) goldNumberText->text.clear();
}

void NewRewardItem::SetRewardData(const RewardData& data) {
  HidePictures();
  musicName.clear();
  rewardData = data;
  // A row of another type leaves the face blank, and Pay finds nothing to pay.
  if (data.rweardType == RweardType::MusicItem)
    ShowSong();
  else if (data.rweardType == RweardType::Gold)
    ShowGold(data);
}

void NewRewardItem::ShowGold(const RewardData& data) {
  if (headImage) {
    SetOn(headImage->gameObject(), true);
    if (!data.head.empty() && !headImage->UseSprite(data.head))
      engine::Log::Warningf("NewRewardItem: no picture \"{0}\" for a gold prize; its shape is drawn", data.head);
  }
  if (goldNumberText) goldNumberText->text = engine::Format("X{0}", data.goldNumber);
}

void NewRewardItem::ShowSong() {
  GameCacheData* cache = GameCacheData::Instance();
  std::vector<datatable_level> songs = cache ? cache->GetSpecialMusicInfos() : std::vector<datatable_level>{};
  if (songs.empty()) {
    std::optional<RewardData> fallback = panel_ ? panel_->FallbackRewardData() : std::nullopt;
    if (!fallback) {
      engine::Log::Error("NewRewardItem: no special song is left and the table gives no fallback; the card pays nothing");
      rewardData.reset();
      return;
    }
    // The stored prize is replaced along with the picture, so Pay works from the fallback row and
    // not from the song row that was dealt.
    rewardData = *fallback;
    ShowGold(*fallback);
    return;
  }
  engine::Engine* engine = engine::Engine::Instance();
  // The upper bound is exclusive, as the result is used as an index. Without an engine the first
  // song is taken.
  const int pick = engine ? engine->random().Range(0, static_cast<int>(songs.size())) : 0;
  const datatable_level& song = songs[static_cast<size_t>(pick)];
  SetOn(goMusic, true);
  // The member musicName holds the song's path, which SetMusicUnlock is given later; the row's own
  // musicName is only the label on the card.
  musicName = song.musicPath;
  if (goldNumberText) goldNumberText->text = song.musicName;
  LoadIcon(AssetUtility::GetMusicIconPath(song.headSprite));
}

void NewRewardItem::LoadIcon(const std::string& key) {
  SongIconCache* icons = SongIconCache::Instance();
  if (!icons) {
    engine::Log::Error("NewRewardItem: no song icon cache; the song card shows no icon");
    return;
  }
  // The old icon is given back only when the key changes. Init does not clear iconKey_, so a reset
  // card keeps its icon until another song replaces it.
  if (!iconKey_.empty() && iconKey_ != key) icons->Release(iconKey_, *this);
  iconKey_ = key;
  icons->Show(key, musicHead, *this, "NewRewardItem");
}

void NewRewardItem::ShowAnimator() {
  if (rewardAnimator && gameObject()->activeInHierarchy()) rewardAnimator->Play("DailyReward_Tips");
}

void NewRewardItem::HideAnimator() {
  if (rewardAnimator && gameObject()->activeInHierarchy()) rewardAnimator->Play("DailyReward_Normal");
}

void NewRewardItem::RewardButtonClick() {
  if (!isUnlock || isReward || !panel_) return;
  // Set before anything is paid, so another click on this card is ignored and cannot pay twice.
  isReward = true;
  if (!rewardData) {
    // The first pick after the panel opened: its prize is drawn now.
    GameCacheData* cache = GameCacheData::Instance();
    // With no save store the prize counts as not yet won, so a song row is drawn. If the draw
    // gives nothing, the card still turns over and counts as a pick, but pays nothing.
    const bool won = cache && cache->FirstDailyReward() != 0;
    std::optional<RewardData> drawn = won ? panel_->FirstRewradData() : panel_->GameFirstRewradData();
    if (drawn) SetRewardData(*drawn);
  }
  // Paid and on disk before the card turns over to show it.
  Pay();
  if (rewardAnimator && gameObject()->activeInHierarchy()) rewardAnimator->Play("DailyReward_Pick");
  // Comes after Pay, so a song won by the first pick is already unlocked in the store when the
  // panel deals the other cards.
  const int picks = panel_->UpdateRewardNumber();
  AnalyticsUtility::Track_Flop_Click(picks);
}

bool NewRewardItem::Pay() {
  if (!rewardData) return false;
  if (rewardData->rweardType == RweardType::MusicItem && !musicName.empty()) {
    RewardMusic();
    return true;
  }
  if (rewardData->rweardType == RweardType::Gold) {
    RewardGold(rewardData->goldNumber);
    return true;
  }
  return false;
}

void NewRewardItem::RewardGold(int32_t gold) {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Error("NewRewardItem: no save store; the gold is not paid");
    return;
  }
  // The prize record and the gold both change before the one CommitNow, so that commit covers them
  // together.
  cache->rewards().DailyRewardPrizeTaken(false, gold);
  const int32_t total = cache->PlayerGoldUpdate(IncreaseOrDecrease::Increase, gold);
  cache->CommitNow();
  AnalyticsUtility::Track_Coins_Get(total, gold, "ticket", Song(), false);
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  // Only the coin animation is left by now; the gold is already committed, so a missing bar costs
  // nothing but the effect.
  if (TokensUIPanel* bar = root ? root->GetTokensUIPanel() : nullptr)
    bar->GoldAnimator(panel_ ? panel_->CoinStart(gameObject()) : engine::Vector2{0, 0}, {});
}

void NewRewardItem::RewardMusic() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Error("NewRewardItem: no save store; the song is not unlocked");
    return;
  }
  cache->rewards().DailyRewardPrizeTaken(true, 0);
  cache->SetMusicUnlock(musicName, 1);
  cache->CommitNow();
  AnalyticsUtility::Unclock_Suc(musicName, "Ticket", 2);
}

void NewRewardItem::OnDestroy() {
  // Released by owner, so no key is needed; the cache may already be gone at teardown.
  if (SongIconCache* icons = SongIconCache::Instance()) icons->ReleaseAll(*this);
}

}  // namespace trilane
