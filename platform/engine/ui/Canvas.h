#pragma once
// Canvas: the root of a UI tree. It covers the whole screen and is scaled from a reference
// resolution, so the game lays out its panels in design units whatever the window's size:
//   ScaleWithScreenSize  pixels per canvas unit = the screen's width and height ratios to the
//                        reference, blended by matchWidthOrHeight (0: width decides, 1: height
//                        decides; between, a logarithmic blend, so that equal relative
//                        changes of width and height weigh alike);
//   ConstantPixelSize    pixels per canvas unit = scaleFactor.
// Every frame, in LateUpdate and again before drawing, the canvas walks its tree in hierarchy
// order: rectangles are recomputed where something changed, size fitters and layout groups
// arrange their children where their inputs changed, and (when drawing) each graphic is drawn
// after its parent and before its children, inside the clips of the RectMask2Ds above it. Only
// active objects are walked; objects waiting to be destroyed are skipped.
// A canvas below another canvas is part of the outer canvas's tree and drawn with it (its own
// sortingOrder and scaling are not used); switching it off hides what is below it. Root
// canvases draw in increasing sortingOrder, over the world.
// Touches: when enabled, a canvas registers with the scene's EventSystem and creates one (a root
// object named "EventSystem" in the canvas's scene) if there is none. Main thread only.
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIDrawContext.h"
#include "platform/engine/ui/UIMeshBuilder.h"

namespace engine {

class EventSystem;
class GameObject;

class Canvas : public OverlayRenderer {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize only

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void Render(DrawList& list) override;

  // No canvas on any object above this one.
  bool IsRootCanvas() const;
  // Pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  // The canvas's size in canvas units.
  Vector2 size() const;
  RectTransform* rectTransform() const;

  // Lays out the tree now (what LateUpdate does); for code that must read positions at once.
  void ForceUpdate();
  // The top-most raycast target under a screen point, or null. Lays out first.
  GameObject* RaycastTop(Vector2 screen);

 private:
  friend class RectTransform;
  struct Pass {
    DrawList* list = nullptr;
    bool raycast = false;
    Vector2 point;
    GameObject* hit = nullptr;
  };
  struct WalkState {
    float alpha = 1;
    bool blocks = true;
    Rect clip;
  };
  void Run(Pass& pass);
  void Visit(GameObject* object, const RectFrame* parent, WalkState state, Pass& pass);
  // Places the root rectangle and the canvas's transform over the screen.
  void ApplyRootFrame(const RectTransform& rect) const;
  void RegisterWithEventSystem();

  UIMeshBuilder mesh_;
  UIDrawContext context_;
  mutable bool warnedSettings_ = false;
  EventSystem* registeredWith_ = nullptr;  // compared with EventSystem::Instance(), never followed when stale
};

}  // namespace engine
