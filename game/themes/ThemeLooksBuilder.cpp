/*
 * Builds the objects, animation clips and materials of the themes in code. Fill runs once over the
 * table and stores, for each theme and tide, factories for the five kinds of item, along with
 * ready material lists and a note style. A factory makes its objects only when it is called, and
 * the items of one look share the materials held in its LookMaterials. State names and child names
 * tie the parts together: the items play states by name, and the clips find their targets by path.
 */
#include "game/themes/ThemeLooksBuilder.h"

#include <memory>
#include <set>

#include "game/themes/MaterialRenderer.h"
#include "game/themes/ThemeClickItem.h"
#include "game/themes/ThemeComboCountItem.h"
#include "game/themes/ThemeComboItem.h"
#include "game/themes/ThemeTapItem.h"
#include "game/themes/ThemeTransitionItem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/AnimationClip.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;

// The materials of one look, made once and shared by every item of that look.
struct LookMaterials {
  std::shared_ptr<Material> tap, click, streak, transition;
  engine::Color gradeColor;
  ThemeLook look;
};

// The hit effects draw over the judgment line (-5) and under the notes (holds 5, taps 10), so a
// note at the line always shows through them. The transition's band, which lies across the line
// for the whole of a high tide, draws over the track (-20) and under the lanes' edges, targets
// (-10) and the line, so the player always sees where to hit.
constexpr int kBandOrder = -15, kBloomOrder = 2, kRingOrder = 3, kBurstOrder = 4, kFlashOrder = 4;

// Makes a new instance from the table's material, so effects that change it at run time leave the
// table as it was.
std::shared_ptr<Material> Shared(const Material& m) { return std::make_shared<Material>(m); }

// Assigns the material without copying it, so surfaces given the same pointer change together when
// an effect drives it.
GameObject* Surface(const std::string& name, GameObject* parent, const std::shared_ptr<Material>& material,
                    engine::Vector2 size, int sortingOrder) {
  GameObject* o = GameObject::Create(name, parent);
  auto* r = o->AddComponent<MaterialRenderer>();
  r->sharedMaterial = material;
  r->size = size;
  r->sortingOrder = sortingOrder;
  return o;
}

// Shows `path` for `seconds` while growing the animator's object from `from` to `to`.
AnimationClip Pop(const std::string& path, float from, float to, float seconds) {
  AnimationClip clip;
  clip.length = seconds;
  // Only x and z are scaled, because MaterialRenderer takes a surface's width and height from
  // those two.
  clip.Add("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, from, seconds, to));
  clip.Add("", AnimatedProperty::LocalScaleZ, AnimationCurve::Linear(0, from, seconds, to));
  // The extra key at 99.9% of the time holds the surface on until just before the end. With only
  // the first and last keys the linear curve would slope from 1 to 0 over the whole clip. For 0.3
  // seconds the drop starts at 0.2997.
  clip.Add(path, AnimatedProperty::Active, AnimationCurve::Through({{0, 1}, {seconds * 0.999f, 1}, {seconds, 0}},
                                                                    AnimationCurve::Interpolation::Linear));
  return clip;
}

// Shows `show` and hides `hide` for `seconds` (UI words: no scale, so their rectangles keep still).
AnimationClip Word(const std::vector<std::string>& show, const std::vector<std::string>& hide, float seconds) {
  AnimationClip clip;
  clip.length = seconds;
  for (const std::string& path : show)
    clip.Add(path, AnimatedProperty::Active,
             AnimationCurve::Through({{0, 1}, {seconds * 0.999f, 1}, {seconds, 0}}, AnimationCurve::Interpolation::Linear));
  // Holding the other words at 0 for the whole clip clears a word that an interrupted clip left
  // switched on.
  for (const std::string& path : hide) clip.Add(path, AnimatedProperty::Active, AnimationCurve::Constant(0, seconds, 0));
  return clip;
}

GameObject* UiText(const std::string& name, GameObject* parent, const std::string& text, float size,
                   engine::Color color, engine::Vector2 anchor, engine::Vector2 position) {
  GameObject* o = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Require(o);
  // Both anchors are the same point, so the size delta is the rectangle's full size: a 64 font
  // gets 900 by 96.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({900, size * 1.5f});
  rt->SetAnchoredPosition(position);
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->fontStyle = engine::FontStyle::Bold;
  // The words are only for show, so they must not take touches meant for what lies under them.
  t->raycastTarget = false;
  // Starts switched off; the Active curves of Word turn it on while a state plays.
  o->SetActive(false);
  return o;
}

GameObject* UiGroup(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Require(o);
  // Anchors at opposite corners with no size delta make the group fill its parent, so anchor
  // fractions used by its children, such as 0.56 up, are measured over the parent's whole area.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return o;
}

GameObject* MakeTap(const LookMaterials& m, GameObject* parent) {
  GameObject* root = GameObject::Create("ThemeTapItem", parent);
  auto* item = root->AddComponent<ThemeTapItem>();
  // The streak ring peaks at 1.1 of its size, just inside the lane of the milestone's hit.
  const float ring = ThemeLooksBuilder::kLaneWidth * 0.9f;
  // At 0.9 of the lane, the 1.1 peak comes to 0.99 of the lane's width.
  GameObject* streak = Surface("Streak", root, m.streak, {ring, ring}, kRingOrder);
  item->goCombos = streak;
  item->comboAnimator = streak->AddComponent<engine::Animator>();
  AnimationClip hold;
  hold.length = 1;
  hold.Add("", AnimatedProperty::LocalScaleX, AnimationCurve::Through({{0, 0.8f}, {0.2f, 1.1f}, {1, 1}}, AnimationCurve::Interpolation::Smooth));
  hold.Add("", AnimatedProperty::LocalScaleZ, AnimationCurve::Through({{0, 0.8f}, {0.2f, 1.1f}, {1, 1}}, AnimationCurve::Interpolation::Smooth));
  // This animator sits on the ring itself and its clip only scales, so whoever holds goCombos
  // decides when the ring is visible.
  item->comboAnimator->AddState("Hold", hold);
  for (size_t level = 0; level < m.look.tapLevels.size(); ++level) {
    const TapLevelStyle& style = m.look.tapLevels[level];
    GameObject* tap = GameObject::Create("Tap" + std::to_string(level), root);
    // goAllTaps and comboLevelDatas each gain one entry per level in the same order, so one index
    // names the same level in both.
    item->goAllTaps.push_back(tap);
    ComboLevelData data;
    data.comboNumber = style.comboNumber;
    for (int i = 0; i < style.animators; ++i) {
      // The clip scales Burst and switches Glow, so Slot keeps its own position and scale while a
      // burst plays.
      GameObject* slot = GameObject::Create("Slot" + std::to_string(i), tap);
      GameObject* burst = GameObject::Create("Burst", slot);
      const float width = ThemeLooksBuilder::kLaneWidth * style.scale;
      // The clip ends at a scale of 1, so this width, the lane's times style.scale, is the largest
      // the burst gets.
      Surface("Glow", burst, m.tap, {width, width}, kBurstOrder)->SetActive(false);
      auto* animator = burst->AddComponent<engine::Animator>();
      animator->AddState("Tap", Pop("Glow", 0.4f, 1, 0.3f));
      data.animators.push_back(animator);
    }
    item->comboLevelDatas.push_back(std::move(data));
  }
  return root;
}

GameObject* MakeFlash(const LookMaterials& m, GameObject* parent) {
  GameObject* flash = GameObject::Create("Flash", parent);
  // Peaks at the lane's width.
  const float size = ThemeLooksBuilder::kLaneWidth / 1.4f;
  // Growing from 0.6 to 1.4 of this size takes the glow from about 0.43 of the lane's width to
  // exactly one.
  Surface("Glow", flash, m.click, {size, size}, kFlashOrder)->SetActive(false);
  // The state name must match the one ThemeClickItem::Show plays, letter for letter, so change
  // both together.
  flash->AddComponent<engine::Animator>()->AddState("Aniamtion", Pop("Glow", 0.6f, 1.4f, 0.25f));
  return flash;
}

GameObject* MakeClick(const LookMaterials& m, GameObject* parent) {
  GameObject* root = GameObject::Create("ThemeClickItem", parent);
  auto* item = root->AddComponent<ThemeClickItem>();
  // Only the first flash is made here; ThemeClickItem::Init makes the others.
  item->go = MakeFlash(m, root);
  // m is captured by value because the function is kept in the item and called after MakeClick has
  // returned. The copied struct holds the same material pointers, so the later flashes share the
  // first one's material.
  item->makeFlash = [m](GameObject* under) { return MakeFlash(m, under); };
  return root;
}

GameObject* MakeCombo(const LookMaterials& m, GameObject* parent) {
  GameObject* root = UiGroup("ThemeComboItem", parent);
  auto* item = root->AddComponent<ThemeComboItem>();
  // Above the lanes' own grade words over the judgment line, and under the streak milestone.
  const engine::Vector2 gradeAt{0.5f, 0.56f};
  GameObject* grades = UiGroup("Grades", root);
  UiText("Perfect", grades, "PERFECT", 64, m.gradeColor, gradeAt, {0, 40});
  // The text is kept so that ThemeComboItem::Show can replace "x0" with the current streak before
  // the word appears.
  item->prefectComboText.push_back(
      UiText("PerfectCount", grades, "x0", 48, m.gradeColor, gradeAt, {0, -30})->GetComponent<engine::Text>());
  UiText("Great", grades, "Great", 60, m.gradeColor, gradeAt, {0, 40});
  auto* gradeAnimator = grades->AddComponent<engine::Animator>();
  // Perfect and Great share one animator, so each state also hides the other's words. Without
  // that, a Great soon after a Perfect could be drawn over it at the same spot.
  gradeAnimator->AddState(ThemeComboItem::kPerfectState, Word({"Perfect", "PerfectCount"}, {"Great"}, 0.6f));
  gradeAnimator->AddState("Great", Word({"Great"}, {"Perfect", "PerfectCount"}, 0.6f));
  GameObject* misses = UiGroup("Misses", root);
  // Seven tenths of the way from the look's grade colour to a pinkish red, so a miss stands out
  // but still belongs to the theme.
  UiText("Miss", misses, "Miss", 60, engine::Color::Lerp(m.gradeColor, engine::Color(1, 0.35f, 0.47f, 1), 0.7f),
         gradeAt, {0, 40});
  auto* missAnimator = misses->AddComponent<engine::Animator>();
  // Misses have an animator of their own, so this state hides nothing and a miss leaves a grade
  // word still on screen to finish.
  missAnimator->AddState("Miss", Word({"Miss"}, {}, 0.6f));
  // The order is a contract with ThemeComboItem::Show, which plays Perfect and Great on entry 0
  // and Miss on entry 1.
  item->comboAnimator = {gradeAnimator, missAnimator};

  // Below the judgment line's rings, off the notes' way down to it.
  GameObject* streak = UiGroup("Streak", root);
  item->comboCountAnimatorText =
      UiText("Label", streak, "STREAK  0", 72, m.gradeColor, {0.5f, 0.2f}, {0, 0})->GetComponent<engine::Text>();
  item->comboCountAnimator = streak->AddComponent<engine::Animator>();
  // Several milestones may name the same state; the set leaves one of each, so no state is added
  // twice.
  std::set<std::string> states;
  for (const ComboCountData& d : m.look.streaks) states.insert(d.animatorName);
  // Each milestone name gets the same clip. They must all exist here because ComboShow plays the
  // milestone's own state name on this animator.
  for (const std::string& state : states) item->comboCountAnimator->AddState(state, Word({"Label"}, {}, 1.2f));
  return root;
}

GameObject* MakeComboCount(const LookMaterials& m, GameObject* parent) {
  GameObject* root = GameObject::Create("ThemeComboCountItem", parent);
  auto* item = root->AddComponent<ThemeComboCountItem>();
  // The order of the entries has to be kept, since StreakMilestoneFires treats the last one as the
  // repeating milestone.
  item->comboCountDatas = m.look.streaks;
  GameObject* bloom = GameObject::Create("Bloom", root);
  // Blooms across the track, at most its three lanes wide.
  Surface("Glow", bloom, m.streak, {ThemeLooksBuilder::kLaneWidth, ThemeLooksBuilder::kLaneWidth}, kBloomOrder)->SetActive(false);
  // The animator scales Bloom while Glow, one lane wide, is switched on and off. "BigStreak"
  // therefore peaks at three lane widths after 1.2 seconds, and the other states at two after 0.8.
  item->animator = bloom->AddComponent<engine::Animator>();
  std::set<std::string> states;
  for (const ComboCountData& d : m.look.streaks) states.insert(d.animatorName);
  for (const std::string& state : states)
    item->animator->AddState(state, state == "BigStreak" ? Pop("Glow", 0.5f, 3, 1.2f) : Pop("Glow", 0.5f, 2, 0.8f));
  return root;
}

GameObject* MakeTransition(const LookMaterials& m, GameObject* parent) {
  GameObject* root = GameObject::Create("ThemeTransitionItem", parent);
  auto* item = root->AddComponent<ThemeTransitionItem>();
  const engine::Vector2 band{ThemeLooksBuilder::kLaneWidth * 7, ThemeLooksBuilder::kLaneWidth * 2};
  // go and animator are references to the item's own fields, so each call both builds a part and
  // wires it into the item. The part is switched off last, once its band and its state are in
  // place.
  auto part = [&](const char* name, engine::GameObject*& go, engine::Animator*& animator, const char* state,
                  AnimationClip clip) {
    go = GameObject::Create(name, root);
    // The name "Band" is the path the three clips below animate; renaming it means changing them
    // too.
    Surface("Band", go, m.transition, band, kBandOrder);
    animator = go->AddComponent<engine::Animator>();
    animator->AddState(state, std::move(clip));
    go->SetActive(false);
  };
  AnimationClip start;
  start.length = 0.5f;
  // The band opens from no height to its full height, and the End clip closes it again the same
  // way.
  start.Add("Band", AnimatedProperty::LocalScaleZ, AnimationCurve::EaseInOut(0, 0, 0.5f, 1));
  AnimationClip happy;
  happy.loop = true;
  happy.length = 1;
  // The first and last keys are both -0.6, so the loop restarts without a jump. Moving the child
  // and not the part keeps the sway relative to wherever the part is placed.
  happy.Add("Band", AnimatedProperty::LocalPositionZ,
            AnimationCurve::Through({{0, -0.6f}, {0.5f, 0.6f}, {1, -0.6f}}, AnimationCurve::Interpolation::Smooth));
  AnimationClip end;
  end.length = 0.6f;
  end.Add("Band", AnimatedProperty::LocalScaleZ, AnimationCurve::EaseInOut(0, 1, 0.6f, 0));
  part("Start", item->goStartTransition, item->startAnimator, "Start", std::move(start));
  part("Continued", item->goContinuedTransition, item->continuedAnimator, "HappyTime", std::move(happy));
  part("End", item->goEndTransition, item->endAnimator, "End", std::move(end));
  return root;
}

MaterialList ListOf(const std::vector<Material>& materials) {
  MaterialList list;
  // The order is kept because the i-th material goes to the i-th renderer. Each call makes new
  // instances, so no two themes or tides share one.
  for (const Material& m : materials) list.materials.push_back(Shared(m));
  return list;
}

}  // namespace

void ThemeLooksBuilder::Fill(GameThemeController& c, const ThemeTable& table) {
  // Emptying the lists first lets Fill run again without adding a second set behind the first,
  // which would break the match between list index and theme.
  for (auto* list : {&c.themeTapItemListLowTide, &c.themeTapItemListHighTide, &c.themeClickItemListLowTide,
                     &c.themeClickItemListHighTide, &c.comboListLowTide, &c.comboListHighTide, &c.comboCountListLowTide,
                     &c.comboCountListHighTide, &c.transitionListLowTide, &c.transitionListHighTide})
    list->clear();
  for (auto* list : {&c.trackMaterialLowTide, &c.trackMaterialHighTide, &c.bgMaterialLowTide, &c.bgMaterialHighTide,
                     &c.judgmentLineMaterialLowTide, &c.judgmentLineMaterialHighTide})
    list->clear();
  c.noteStyleLowTide.clear();
  c.noteStyleHighTide.clear();

  for (const ThemeEntry& theme : table.Themes()) {
    // Each pass adds one entry to every list of its tide, so index i means the table's i-th theme
    // in all of them. An entry left out for one theme would shift the later ones.
    for (bool low : {true, false}) {
      const ThemeLook& look = theme.Look(low);
      // The factories below share this one object and keep it alive after Fill returns. Items made
      // from the same look therefore share materials even when they are created at different
      // times.
      auto m = std::make_shared<LookMaterials>();
      m->tap = Shared(look.tap);
      m->click = Shared(look.click);
      m->streak = Shared(look.streak);
      m->transition = Shared(look.transition);
      m->gradeColor = look.gradeColor;
      // A full copy of the look, so the factories do not depend on the table still existing when
      // they are called.
      m->look = look;
      (low ? c.themeTapItemListLowTide : c.themeTapItemListHighTide).push_back([m](GameObject* p) { return MakeTap(*m, p); });
      (low ? c.themeClickItemListLowTide : c.themeClickItemListHighTide).push_back([m](GameObject* p) { return MakeClick(*m, p); });
      (low ? c.comboListLowTide : c.comboListHighTide).push_back([m](GameObject* p) { return MakeCombo(*m, p); });
      (low ? c.comboCountListLowTide : c.comboCountListHighTide).push_back([m](GameObject* p) { return MakeComboCount(*m, p); });
      (low ? c.transitionListLowTide : c.transitionListHighTide).push_back([m](GameObject* p) { return MakeTransition(*m, p); });
      (low ? c.trackMaterialLowTide : c.trackMaterialHighTide).push_back(ListOf(look.track));
      (low ? c.bgMaterialLowTide : c.bgMaterialHighTide).push_back(ListOf(look.background));
      (low ? c.judgmentLineMaterialLowTide : c.judgmentLineMaterialHighTide).push_back(ListOf(look.judgmentLine));
      (low ? c.noteStyleLowTide : c.noteStyleHighTide).push_back(look.note);
    }
  }
}

}  // namespace trilane
