/*
 * Lays out, draws and hit-tests a UI tree with one recursive walk. LateUpdate, ForceUpdate, Render
 * and RaycastTop each fill in a Pass and give it to Run, which prepares context_ and starts Visit
 * at the canvas's own object. The Pass decides whether the walk also draws or looks for a touched
 * object, and it carries the hit back. Alpha, touch blocking and the clip travel downwards by
 * value in WalkState.
 */
#include "platform/engine/ui/Canvas.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectMask2D.h"

namespace engine {

namespace {
Vector2 ScreenSize() {
  Engine* e = Engine::Instance();
  // Without an engine a size of 1 x 1 keeps the ratios and logarithms below finite.
  return e ? Vector2{static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())} : Vector2{1, 1};
}
}  // namespace

void Canvas::Awake() {
  RectTransform* rt = RectTransform::Require(gameObject());
  // Visit reads this back pointer to notice an inner canvas that is switched off.
  rt->canvas_ = this;
}

void Canvas::OnEnable() { RegisterWithEventSystem(); }

void Canvas::OnDisable() {
  if (registeredWith_ && registeredWith_ == EventSystem::Instance()) registeredWith_->UnregisterCanvas(this);
  registeredWith_ = nullptr;
}

void Canvas::OnDestroy() {
  RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  if (rt && rt->canvas_ == this) rt->canvas_ = nullptr;
}

void Canvas::RegisterWithEventSystem() {
  EventSystem* es = EventSystem::Instance();
  if (!es) {
    Scene* scene = gameObject()->scene();
    GameObject* holder = scene ? scene->CreateObject("EventSystem") : nullptr;
    if (!holder) {
      Log::Error(Format("Canvas {0}: no scene to put an EventSystem in; touches will not reach it",
                        gameObject()->name));
      return;
    }
    es = holder->AddComponent<EventSystem>();
    Log::Info(Format("Canvas {0}: no EventSystem in the scene, created one", gameObject()->name));
  }
  es->RegisterCanvas(this);
  registeredWith_ = es;
}

bool Canvas::IsRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::ScaleFactor() const {
  Vector2 screen = ScreenSize();
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    // Zero, negative, infinite and NaN factors are all refused, because size() and ApplyRootFrame
    // divide by the result.
    if (scaleFactor > 0 && std::isfinite(scaleFactor)) return scaleFactor;
    if (!warnedSettings_) {
      warnedSettings_ = true;
      Log::Error(Format("Canvas {0}: scale factor {1} is unusable; using 1", gameObject()->name, scaleFactor));
    }
    return 1.0f;
  }
  Vector2 ref = referenceResolution;
  float m = matchWidthOrHeight;
  // Written as !(x > 0) so that NaN is caught as well, which x <= 0 would let through.
  if (!(ref.x > 0) || !(ref.y > 0) || !std::isfinite(ref.x) || !std::isfinite(ref.y) || !std::isfinite(m)) {
    if (!warnedSettings_) {
      warnedSettings_ = true;
      Log::Error(Format("Canvas {0}: reference resolution {1} x {2} or match {3} is unusable; using 1080 x 1920, "
                        "matching the width", gameObject()->name, ref.x, ref.y, m));
    }
    ref = {1080, 1920};
    m = 0;
  }
  m = Mathf::Clamp01(m);
  float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
  // With a 1080 x 1920 reference and a 2160 x 1920 screen, lw is 1 and lh is 0: match 0 gives 2,
  // match 1 gives 1, and 0.5 gives about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

Vector2 Canvas::size() const {
  float s = ScaleFactor();
  Vector2 screen = ScreenSize();
  return {screen.x / s, screen.y / s};
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Canvas::ApplyRootFrame(const RectTransform& crt) const {
  RectTransform& rt = const_cast<RectTransform&>(crt);
  Vector2 screen = ScreenSize();
  float s = ScaleFactor();
  Vector2 sz{screen.x / s, screen.y / s};
  RectFrame f;
  // The rectangle is in canvas units around its own centre, while the pivot is that centre in
  // screen pixels. A 1080 x 1920 screen at scale 1 gives a corner at (-540, -960) and a pivot at
  // (540, 960).
  f.rect = {-sz.x / 2, -sz.y / 2, sz.x, sz.y};
  f.pivot = {screen.x / 2, screen.y / 2};
  f.scale = {s, s};
  Transform& t = gameObject()->transform;
  // Nothing is written while the frame is unchanged. The transform is compared too, so a canvas
  // that other code moved or scaled is put back over the screen.
  if (rt.valid_ && !rt.dirty_ && f == rt.frame_ && Vector2{t.localPosition.x, t.localPosition.y} == rt.writtenLocal_ &&
      Vector2{t.localScale.x, t.localScale.y} == rt.cachedScale_)
    return;
  // The canvas's transform maps canvas units to screen pixels, so world positions below it are
  // screen points.
  GameObject* parent = gameObject()->parent();
  Vector3 world = t.position();
  t.SetPosition({f.pivot.x, f.pivot.y, world.z});
  Vector3 ps = parent ? parent->transform.lossyScale() : Vector3::one();
  // Dividing by the parent's scale makes the total scale s: a parent at 2 and s = 3 give a local
  // 1.5. A parent scale of 0 cannot be divided out, so s is used as it is.
  t.localScale = {ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, 1};
  t.localRotationZ = parent ? -parent->transform.rotationZ() : 0;

  // Anchors, pivot and size that were set on the root's own rectangle are replaced here, since the
  // screen alone decides them.
  rt.anchorMin_ = {0, 0};
  rt.anchorMax_ = {0, 0};
  rt.pivot_ = {0.5f, 0.5f};
  rt.sizeDelta_ = sz;
  rt.anchoredPosition_ = {0, 0};
  rt.frame_ = f;
  rt.screenRect_ = {0, 0, screen.x, screen.y};
  rt.valid_ = true;
  rt.dirty_ = false;
  // Recorded after the transform has been written, because the early return above compares against
  // these values on the next call.
  rt.writtenLocal_ = {t.localPosition.x, t.localPosition.y};
  rt.cachedScale_ = {t.localScale.x, t.localScale.y};
  rt.cachedRotation_ = t.localRotationZ;
}

void Canvas::LateUpdate() {
  if (!IsRootCanvas()) return;
  // Registers again when the event system was replaced since OnEnable, or when none could be made
  // then.
  if (registeredWith_ != EventSystem::Instance() || !registeredWith_) RegisterWithEventSystem();
  Pass pass;
  Run(pass);
}

void Canvas::ForceUpdate() {
  if (!IsRootCanvas()) {
    Log::Warning(Format("Canvas {0}: ForceUpdate on a canvas inside another one does nothing", gameObject()->name));
    return;
  }
  Pass pass;
  Run(pass);
}

void Canvas::Render(DrawList& list) {
  if (!IsRootCanvas()) return;
  Pass pass;
  pass.list = &list;
  Run(pass);
}

GameObject* Canvas::RaycastTop(Vector2 screen) {
  if (!isActiveAndEnabled() || !IsRootCanvas()) return nullptr;
  Pass pass;
  pass.raycast = true;
  pass.point = screen;
  Run(pass);
  return pass.hit;
}

void Canvas::Run(Pass& pass) {
  Engine* e = Engine::Instance();
  if (!e) return;
  context_.list = pass.list;
  context_.mesh = &mesh_;
  context_.metrics = &e->textMetrics();
  context_.textures = &e->textures();
  Vector2 screen = ScreenSize();
  WalkState state;
  // Starting from the whole screen means that a point outside it hits nothing.
  state.clip = {0, 0, screen.x, screen.y};
  Visit(gameObject(), nullptr, state, pass);
}

// The order of steps matters: the object's own rectangle is settled first, then its children are
// arranged, then it is drawn or tested, and last the children are visited. st is a copy, so
// changes to it reach this subtree only, whereas pass is shared by the whole walk.
void Canvas::Visit(GameObject* o, const RectFrame* parent, WalkState st, Pass& pass) {
  RectTransform* rt = nullptr;
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  bool masks = false;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  const auto& comps = o->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Behaviour* c = comps[i].get();
    if (c->isDestroyed()) continue;
    auto* ui = dynamic_cast<UIBehaviour*>(c);
    if (!ui) continue;
    // The first component of a role wins. A rectangle counts even when disabled, because each
    // visited object needs a frame; the other roles used here must be enabled. The static casts
    // rely on uiRole matching the actual class.
    switch (ui->uiRole()) {
      case UIRole::Rect:
        if (!rt) rt = static_cast<RectTransform*>(ui);
        break;
      case UIRole::Graphic:
        if (!graphic && ui->enabled()) graphic = static_cast<Graphic*>(ui);
        break;
      case UIRole::CanvasGroup:
        if (!group && ui->enabled()) group = static_cast<CanvasGroup*>(ui);
        break;
      case UIRole::Mask:
        masks = masks || ui->enabled();
        break;
      case UIRole::LayoutGroup:
        if (!layout && ui->enabled()) layout = static_cast<LayoutGroup*>(ui);
        break;
      case UIRole::SizeFitter:
        if (!fitter && ui->enabled()) fitter = static_cast<ContentSizeFitter*>(ui);
        break;
      case UIRole::LayoutElement:
        break;
    }
  }
  if (!rt) rt = o->AddComponent<RectTransform>();
  if (parent) {
    if (rt->canvas_ && !rt->canvas_->enabled()) return;  // a switched-off inner canvas hides its tree
    rt->UpdateFrom(*parent);
    if (fitter) {
      fitter->Apply(*rt);
      // The fitter may have changed the size, so the frame is computed again before the layout and
      // the children use it.
      rt->UpdateFrom(*parent);
    }
  } else {
    ApplyRootFrame(*rt);
  }
  // Runs before the children are visited, so their new places take effect in this same walk.
  if (layout) layout->Arrange(*rt);

  if (group) {
    // A group at 0.5 below one at 0.8 gives 0.4, or 0.5 when it ignores its parents.
    st.alpha = group->ignoreParentGroups ? group->alpha : st.alpha * group->alpha;
    st.blocks = group->ignoreParentGroups ? group->blocksRaycasts : st.blocks && group->blocksRaycasts;
  }
  // Children get a pointer to this copy, so it stays the same for all of them whatever happens to
  // rt meanwhile.
  const RectFrame frame = rt->frame_;
  if (graphic) {
    // Zero alpha skips the drawing only; the graphic can still be hit below unless a group stops
    // touches.
    if (pass.list && st.alpha > 0) {
      context_.alpha = st.alpha;
      context_.clip = st.clip;
      graphic->Draw(context_, frame);
    }
    // There is no early exit: objects visited later are drawn on top, so a later hit replaces an
    // earlier one and a child beats its parent.
    if (pass.raycast && graphic->raycastTarget && st.blocks && st.clip.Contains(pass.point) &&
        graphic->HitTest(pass.point, frame))
      pass.hit = o;
  }
  // Comes after the object's own graphic, so the mask clips what is below the object and not the
  // graphic itself. st.clip serves hit tests and the draw context, PushClip the draw list.
  if (masks) {
    st.clip = Rect::Intersect(st.clip, rt->screenRect_);
    if (pass.list) pass.list->PushClip(rt->screenRect_);
  }
  const auto& kids = o->children();
  for (size_t i = 0; i < kids.size(); ++i) {
    GameObject* k = kids[i].get();
    if (k->activeSelf() && !k->isDestroyed()) Visit(k, &frame, st, pass);
  }
  // No return lies between the push and this pop, so the clip stack is balanced for the next
  // sibling.
  if (masks && pass.list) pass.list->PopClip();
}

}  // namespace engine
