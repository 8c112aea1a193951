#pragma once
// The look of a hold: the head at its object's world position, a body up the lane to the end cap,
// and, while a finger holds it, the tap marker at the touch's z with the body drawn from there.
// Lengths are world units along z. The head and the end cap wear the theme's note picture when
// there is one, else a rounded shape.
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Renderer.h"

namespace trilane {

class NoteLongItem : public engine::Renderer {
 public:
  // What one look of a hold shows, carried over when the theme swaps the look mid-flight.
  struct DataType {
    bool isNormal = true;
    bool isBgNormal = true;
    bool isTap = false;
    bool isClickNote = false;
    bool isEndNote = true;
    float pathZ = 0;  // local z of the body's far end
    float tapZ = 0;   // world z of the tap marker
  };

  engine::Color headColor = engine::Color::Hex(0xffb13b, 1);
  engine::Color bodyColor = engine::Color::Hex(0xff8a1f, 0.55f);
  engine::Color heldColor = engine::Color::Hex(0xffe08a, 0.85f);
  engine::Color rim = engine::Color::Hex(0xfff3dc, 1);
  std::string picture;  // the head's and end cap's picture; empty or not loaded: rounded
  float width = 1.7f;
  float headHeight = 0.6f;
  float deviationNumber = 1.5f;  // the part of the length taken by the end cap

  DataType state;
  bool isHidden = false;

  DataType GetDataType() const { return state; }
  void UpdateData(const DataType& data) { state = data; }
  void Reset(float pathZ);
  void ShowHeld(float tapZ);
  void ShowEnd();
  void Hide() { isHidden = true; }

  void Render(engine::DrawList& list, const engine::Camera& camera) override;

 private:
  // A head or end cap over `r`: the rim, then the body `inset` pixels in.
  void Head(engine::DrawList& list, engine::Rect r, float inset, engine::Color body, float alpha) const;
};

}  // namespace trilane
