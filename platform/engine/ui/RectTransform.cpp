/*
 * Computes where a UI object lies on screen from its anchors, pivot, size and parent frame, and
 * caches the result until one of them changes. Reads of the frame go through EnsureUpToDate, which
 * brings the parents up to date first and then calls UpdateFrom. The anchored position and the
 * transform's local position describe the same place, and writtenLocal_ shows whether other code
 * has moved the transform since. A typical setter therefore checks its values, fetches the parent
 * frame, adopts such a move, changes its fields and calls Changed, in that order.
 */
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// Callers test before they touch a field, so a refused call leaves the object as it was. A bad
// value let in would spread through the frame to the objects below.
bool RectTransform::Accept(const char* what, std::initializer_list<float> values) const {
  for (float v : values)
    if (!std::isfinite(v)) {
      Log::Error(Format("RectTransform {0}: {1} given a value that is not a number; ignored", gameObject()->Path(), what));
      return false;
    }
  return true;
}

RectTransform* RectTransform::Require(GameObject* object) {
  if (!object) return nullptr;
  if (RectTransform* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

void RectTransform::OnDestroy() {
  // Pointer state that names this object must not outlive it.
  if (EventSystem* es = EventSystem::Instance()) es->ForgetObject(gameObject());
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
  Vector2 lo{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
  Vector2 hi{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
  return lo + Mul(hi - lo, pivot_);
}

// With equal anchors sizeDelta is the size itself; with anchors 0 and 1 in a parent of 200, a
// sizeDelta of -20 gives 180.
Vector2 RectTransform::SizeInParent(Vector2 parentSize) const {
  return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

RectFrame RectTransform::ParentFrame() const {
  GameObject* p = gameObject()->parent();
  if (!p) return RectFrame{};
  if (RectTransform* prt = p->GetComponent<RectTransform>()) {
    // This climbs parent by parent until a root canvas or an object without a UI parent, so the
    // frame copied below is current.
    prt->EnsureUpToDate();
    return prt->frame_;
  }
  // A parent that is not a UI object: a point at its position.
  RectFrame f;
  f.pivot = XY(p->transform.position());
  f.scale = XY(p->transform.lossyScale());
  f.rotation = p->transform.rotationZ();
  return f;
}

// Once a frame has been computed, this skips the climb through the parents and uses the parent
// frame of the last update. The result is a copy, so UpdateFrom cannot change it under the caller,
// but the next call on this object overwrites it.
const RectFrame& RectTransform::CurrentParentFrame() const {
  if (!valid_) scratchParent_ = ParentFrame();
  else scratchParent_ = parentFrame_;
  return scratchParent_;
}

void RectTransform::EnsureUpToDate() const {
  // A root canvas supplies its own frame instead of deriving it from a parent.
  if (canvas_ && canvas_->IsRootCanvas()) {
    canvas_->ApplyRootFrame(*this);
    return;
  }
  UpdateFrom(ParentFrame());
}

// Inverse of WriteLocalPosition: with the anchor reference at 100, a local x set to 130 from
// outside becomes an anchored x of 30. Setters call it before changing anchors or pivot, because
// the reference has to be the one the old values give.
void RectTransform::AdoptTransformMove(const RectFrame& parent) const {
  Vector2 lp = XY(gameObject()->transform.localPosition);
  if (lp != writtenLocal_) {
    anchoredPosition_ = lp - AnchorReference(parent.rect);
    writtenLocal_ = lp;
    dirty_ = true;
  }
}

void RectTransform::WriteLocalPosition(const RectFrame& parent) const {
  Vector2 local = AnchorReference(parent.rect) + anchoredPosition_;
  Vector3& lp = gameObject()->transform.localPosition;
  lp.x = local.x;
  lp.y = local.y;
  // Recording the value keeps this write from being taken for an outside move later. The z
  // coordinate is left to other code.
  writtenLocal_ = local;
}

void RectTransform::UpdateFrom(const RectFrame& parent) const {
  const Transform& t = gameObject()->transform;
  Vector2 ls = XY(t.localScale);
  bool moved = XY(t.localPosition) != writtenLocal_;
  if (valid_ && !dirty_ && !moved && parent == parentFrame_ && ls == cachedScale_ &&
      t.localRotationZ == cachedRotation_)
    return;
  // The move is read against the new parent frame, so the position set from outside survives the
  // write below, while anchoredPosition takes up the difference.
  if (moved) AdoptTransformMove(parent);
  parentFrame_ = parent;
  valid_ = true;
  dirty_ = false;
  cachedScale_ = ls;
  cachedRotation_ = t.localRotationZ;
  WriteLocalPosition(parent);

  Vector2 size = SizeInParent({parent.rect.width, parent.rect.height});
  // The rectangle is relative to the pivot: size 100 by 40 with pivot 0.5, 0.5 gives {-50, -20,
  // 100, 40}.
  frame_.rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  frame_.scale = Mul(parent.scale, ls);
  // Needs the writtenLocal_ that WriteLocalPosition has just stored.
  frame_.pivot = parent.pivot + Mul(parent.scale, writtenLocal_);
  frame_.rotation = parent.rotation + t.localRotationZ;
  float x0 = frame_.pivot.x + frame_.rect.x * frame_.scale.x;
  float x1 = frame_.pivot.x + frame_.rect.xMax() * frame_.scale.x;
  float y0 = frame_.pivot.y + frame_.rect.y * frame_.scale.y;
  float y1 = frame_.pivot.y + frame_.rect.yMax() * frame_.scale.y;
  // Rotation is left out of this box. Min and fabs cover negative scales: x from -50 to 50 at
  // scale -2 about 300 gives ends 400 and 200, stored as x 200 and width 200.
  screenRect_ = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// The local position is written at once so that readers of the transform see it, while the frame
// waits for the next update. Children notice later, when the parent frame they are given differs
// from their cached one.
void RectTransform::Changed(const RectFrame& parent) {
  dirty_ = true;
  WriteLocalPosition(parent);
}

Vector2 RectTransform::anchoredPosition() const {
  // Refreshes just when the transform was moved from outside, which spares the usual read the
  // climb through the parents.
  if (XY(gameObject()->transform.localPosition) != writtenLocal_) EnsureUpToDate();
  return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

// anchoredPosition and sizeDelta keep their values, so the rectangle itself may move or change
// size.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (!Accept("SetAnchors", {min.x, min.y, max.x, max.y})) return;
  RectFrame pf = ParentFrame();
  AdoptTransformMove(pf);
  anchorMin_ = min;
  anchorMax_ = max;
  Changed(pf);
}

void RectTransform::SetPivot(Vector2 v) {
  if (!Accept("SetPivot", {v.x, v.y})) return;
  RectFrame pf = ParentFrame();
  AdoptTransformMove(pf);
  pivot_ = v;
  Changed(pf);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!Accept("SetAnchoredPosition", {v.x, v.y})) return;
  // No adopting here: the new value replaces any outside move.
  anchoredPosition_ = v;
  Changed(ParentFrame());
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (!Accept("SetSizeDelta", {v.x, v.y})) return;
  RectFrame pf = ParentFrame();
  AdoptTransformMove(pf);
  sizeDelta_ = v;
  Changed(pf);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  if (!Accept("SetOffsetMin", {v.x, v.y})) return;
  RectFrame pf = ParentFrame();
  AdoptTransformMove(pf);
  // d is how far the lower left corner moves; the upper right one stays. Size 100, pivot 0.5,
  // position 0 and a new minimum of -30 give d 20, size 80 and position 10, so the maximum is
  // still 50.
  Vector2 d = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
  sizeDelta_ = sizeDelta_ - d;
  anchoredPosition_ = anchoredPosition_ + Mul(d, Vector2{1, 1} - pivot_);
  Changed(pf);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  if (!Accept("SetOffsetMax", {v.x, v.y})) return;
  RectFrame pf = ParentFrame();
  AdoptTransformMove(pf);
  // The mirror case: the lower left corner stays, so the size grows by d and the position moves by
  // the pivot's share of it.
  Vector2 d = v - (anchoredPosition_ + Mul(sizeDelta_, Vector2{1, 1} - pivot_));
  sizeDelta_ = sizeDelta_ + d;
  anchoredPosition_ = anchoredPosition_ + Mul(d, pivot_);
  Changed(pf);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  if (!Accept("SetInsetAndSizeFromParentEdge", {inset, size})) return;
  RectFrame pf = ParentFrame();
  AdoptTransformMove(pf);
  const bool horizontal = edge == Edge::Left || edge == Edge::Right;
  const bool far = edge == Edge::Right || edge == Edge::Top;
  const float a = far ? 1.0f : 0.0f;
  if (horizontal) {
    anchorMin_.x = anchorMax_.x = a;
    sizeDelta_.x = size;
    // A positive inset points into the parent from either side. Right with inset 10, size 100 and
    // pivot 0.5 gives -60, a span from -110 to -10 measured from the right edge. The other axis is
    // untouched.
    anchoredPosition_.x = far ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
  } else {
    anchorMin_.y = anchorMax_.y = a;
    sizeDelta_.y = size;
    anchoredPosition_.y = far ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
  }
  Changed(pf);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!Accept("SetSizeWithCurrentAnchors", {size})) return;
  RectFrame pf = ParentFrame();
  AdoptTransformMove(pf);
  // Takes off what the anchors already span: 150 wanted in a parent of 400 with anchors 0.25 and
  // 0.75 stores 150 - 200 = -50.
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - pf.rect.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - pf.rect.height * (anchorMax_.y - anchorMin_.y);
  Changed(pf);
}

// An outside move needs no adopting, since the position is overwritten anyway.
void RectTransform::StretchToParent() {
  RectFrame pf = ParentFrame();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  Changed(pf);
}

void RectTransform::SetLayoutAxis(int axis, float inset, float size) {
  const RectFrame& pf = CurrentParentFrame();
  AdoptTransformMove(pf);
  Vector2 oldMin = anchorMin_, oldMax = anchorMax_, oldSize = sizeDelta_, oldPos = anchoredPosition_;
  if (axis == 0) {
    anchorMin_.x = anchorMax_.x = 0;
    sizeDelta_.x = size;
    anchoredPosition_.x = inset + size * pivot_.x;
  } else {
    // Vertical insets count down from the parent's top, hence the minus: inset 10, size 40 and
    // pivot 0.5 give y = -30.
    anchorMin_.y = anchorMax_.y = 1;
    sizeDelta_.y = size;
    anchoredPosition_.y = -inset - size * (1 - pivot_.y);
  }
  // Placing a child where it already is does not mark it dirty, so repeated layout passes cause no
  // rebuild.
  if (oldMin != anchorMin_ || oldMax != anchorMax_ || oldSize != sizeDelta_ || oldPos != anchoredPosition_)
    Changed(pf);
}

// Unlike SetLayoutAxis this keeps the anchors and the anchored position and changes just the size.
void RectTransform::SetLayoutSize(int axis, float size) {
  const RectFrame& pf = CurrentParentFrame();
  AdoptTransformMove(pf);
  Vector2 old = sizeDelta_;
  if (axis == 0)
    sizeDelta_.x = size - pf.rect.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - pf.rect.height * (anchorMax_.y - anchorMin_.y);
  if (old != sizeDelta_) Changed(pf);
}

Rect RectTransform::rect() const {
  EnsureUpToDate();
  return frame_.rect;
}

Rect RectTransform::GetScreenRect() const {
  EnsureUpToDate();
  return screenRect_;
}

const RectFrame& RectTransform::frame() const {
  EnsureUpToDate();
  return frame_;
}

// Uses the last update's parent frame if there is one, without refreshing it.
Vector2 RectTransform::parentScale() const { return valid_ ? parentFrame_.scale : ParentFrame().scale; }

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
  const RectFrame& f = frame();
  float a = f.rotation * Mathf::PI / 180.0f, c = std::cos(a), s = std::sin(a);
  Vector2 p = Mul(local, f.scale);
  return {f.pivot.x + p.x * c - p.y * s, f.pivot.y + p.x * s + p.y * c};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
  const RectFrame& f = frame();
  // A scale of almost zero squeezes the rectangle flat and has no inverse; local is then left
  // unchanged.
  if (std::fabs(f.scale.x) < 1e-12f || std::fabs(f.scale.y) < 1e-12f) return false;
  float a = -f.rotation * Mathf::PI / 180.0f, c = std::cos(a), s = std::sin(a);
  Vector2 d = screen - f.pivot;
  Vector2 r{d.x * c - d.y * s, d.x * s + d.y * c};
  local = {r.x / f.scale.x, r.y / f.scale.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return FrameContains(frame(), screen); }

// Works on the frame it is given and refreshes nothing. It undoes the shift, then the rotation,
// then the scale: with pivot (200, 100), 90 degrees and scale 1, screen point (200, 140) is tested
// as local (40, 0).
bool RectTransform::FrameContains(const RectFrame& f, Vector2 screen) {
  if (std::fabs(f.scale.x) < 1e-12f || std::fabs(f.scale.y) < 1e-12f) return false;
  float a = -f.rotation * Mathf::PI / 180.0f, c = std::cos(a), s = std::sin(a);
  Vector2 d = screen - f.pivot;
  Vector2 r{d.x * c - d.y * s, d.x * s + d.y * c};
  return f.rect.Contains({r.x / f.scale.x, r.y / f.scale.y});
}

// The order is lower left, upper left, upper right, lower right, as seen before rotation and
// scale.
void RectTransform::GetScreenCorners(Vector2 out[4]) const {
  Rect r = rect();
  out[0] = LocalToScreenPoint({r.x, r.y});
  out[1] = LocalToScreenPoint({r.x, r.yMax()});
  out[2] = LocalToScreenPoint({r.xMax(), r.yMax()});
  out[3] = LocalToScreenPoint({r.xMax(), r.y});
}

}  // namespace engine
