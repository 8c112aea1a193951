#pragma once
// RectTransform: the rectangle of a UI object, placed in its parent's rectangle. Every object
// under a canvas has one (the canvas adds a default one to an object that lacks it).
//
// Units: everything set here is in canvas units (the canvas's reference resolution, 1080 × 1920
// by default); the screen queries answer in screen pixels (origin bottom left, y up).
//   anchorMin/anchorMax  where the lower-left and upper-right corners are anchored, as fractions
//                        (0..1) of the parent's rectangle;
//   pivot                the point of this rectangle (fractions of its size) that is its origin:
//                        position, scale and rotation act about it;
//   anchoredPosition     the pivot's offset from the anchor reference point (the point between
//                        the anchors weighted by the pivot);
//   sizeDelta            this rectangle's size minus the anchors' span (the size itself when the
//                        anchors coincide, the growth over the parent's span when they stretch);
//   offsetMin/offsetMax  the lower-left / upper-right corner's offset from its anchor.
//
// The object's transform carries the same position: transform.localPosition is the pivot's place
// in the parent's space (relative to the parent's pivot), kept equal to the anchor reference
// point plus anchoredPosition. When other code moves the transform (a tween, an animator), the
// move is taken over as a new anchoredPosition the next time the rectangle is read or laid out.
// The transform's local scale scales this rectangle and everything below it about the pivot;
// its rotation turns what is drawn about the pivot and, as with every transform, is not composed
// into the children's positions. A canvas places its own transform at the screen's centre with
// its scale factor, so transform.position() of any UI object is the screen pixel of its pivot.
//
// The computed rectangle is cached and recomputed only when an input changed (these values, the
// transform's position, scale or rotation, the parent's rectangle). A query checks the chain of
// parents up to the canvas, each check a few comparisons. Main thread only.
#include <initializer_list>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;
class GameObject;

// Where a rectangle is on the screen, as its children see it.
struct RectFrame {
  Rect rect;                 // own units, relative to the pivot
  Vector2 pivot;             // screen pixels of the pivot
  Vector2 scale{1, 1};       // screen pixels per own unit, along x and y
  float rotation = 0;        // degrees counter-clockwise of what is drawn
  bool operator==(const RectFrame&) const = default;
};

class RectTransform : public UIBehaviour {
 public:
  enum class Edge { Left, Right, Top, Bottom };
  enum class Axis { Horizontal, Vertical };

  UIRole uiRole() const override { return UIRole::Rect; }
  void OnDestroy() override;

  // The object's rectangle, added with the defaults (centred anchors, 100 × 100) when missing.
  // Null for a null object.
  static RectTransform* Require(GameObject* object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  // Each setter keeps the other values (changing the anchors keeps anchoredPosition and
  // sizeDelta, so the rectangle may move) and updates transform.localPosition at once.
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Anchors this axis to one edge of the parent, `inset` units in from it, `size` units long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Makes the rectangle `size` units long along the axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Covers the parent exactly: anchors 0..1, no offsets.
  void StretchToParent();

  // Canvas units, relative to the pivot (x, y is the lower-left corner).
  Rect rect() const;
  // Screen pixels, axis aligned; rotation is not included, scale is.
  Rect GetScreenRect() const;
  // The four corners in screen pixels with rotation: lower left, upper left, upper right,
  // lower right.
  void GetScreenCorners(Vector2 out[4]) const;
  const RectFrame& frame() const;
  Vector2 LocalToScreenPoint(Vector2 local) const;
  // False (and `local` untouched) when the rectangle is scaled to nothing.
  bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // Whether a screen point lies inside the rectangle of `frame` (rotation included).
  static bool FrameContains(const RectFrame& frame, Vector2 screen);

  // The size this rectangle has inside a parent of `parentSize` (canvas units).
  Vector2 SizeInParent(Vector2 parentSize) const;
  // The screen scale of the parent (pixels per parent unit), as of the last layout.
  Vector2 parentScale() const;

  // For the canvas walk: recompute from the parent's frame if anything changed.
  void UpdateFrom(const RectFrame& parent) const;
  // The frame as of the last computation, without checking the parents (inside the walk).
  const RectFrame& cachedFrame() const { return frame_; }
  // For layout components inside the canvas walk: set one axis without walking up to the
  // canvas (the parent's frame was computed just before). Anchors that axis to the parent's
  // left or top edge, like SetInsetAndSizeFromParentEdge.
  void SetLayoutAxis(int axis, float inset, float size);
  // For size fitters inside the walk: SetSizeWithCurrentAnchors without walking up.
  void SetLayoutSize(int axis, float size);

 private:
  friend class Canvas;
  Vector2 AnchorReference(const Rect& parentRect) const;
  RectFrame ParentFrame() const;
  void EnsureUpToDate() const;
  // Takes over a move of transform.localPosition made by other code.
  void AdoptTransformMove(const RectFrame& parent) const;
  void WriteLocalPosition(const RectFrame& parent) const;
  const RectFrame& CurrentParentFrame() const;
  void Changed(const RectFrame& parent);
  // False (with a log line) when a value is not a finite number.
  bool Accept(const char* what, std::initializer_list<float> values) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_;

  // Cache of the last computation and its inputs.
  mutable bool valid_ = false;
  mutable bool dirty_ = true;
  mutable RectFrame parentFrame_;
  mutable Vector2 writtenLocal_;  // transform.localPosition (x, y) as last written here
  mutable Vector2 cachedScale_{1, 1};
  mutable float cachedRotation_ = 0;
  mutable RectFrame frame_;
  mutable Rect screenRect_;
  mutable RectFrame scratchParent_;

  Canvas* canvas_ = nullptr;  // set by a Canvas on the same object while it lives
};

}  // namespace engine
