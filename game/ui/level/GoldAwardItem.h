#pragma once
// One coin of the end-of-song shower: it travels down its lane at `speed` world units per second
// (scaled time), asks for the next row when it passes the top of the screen, and goes back to
// the shower's pool at the rhythm line's recovery depth. It draws itself as a gold disc and
// carries a box collider on the "Gold" layer, which the level runner's tap ray finds.
#include "platform/engine/render/Renderer.h"

namespace engine {
class BoxCollider;
}

namespace trilane {

class GoldAward;
class RhythmLine;

class GoldAwardItem : public engine::Renderer {
 public:
  bool isClick = false;
  RhythmLine* rhythmLine = nullptr;
  GoldAward* goldAward = nullptr;
  bool isMove = false;
  float speed = 16;
  int horizonta = 0;
  bool isOver = false;
  float radius = 0.55f;  // world units
  bool shown = true;    // drawn and tappable

  // A coin object under `parent` with this component and its collider.
  static GoldAwardItem* Create(engine::GameObject* parent);

  int Track() const { return track_; }
  void Init(RhythmLine* line, int row, int track);
  // A tap on the coin: counted once; the coin flies to the HUD's counter and hides, but keeps
  // travelling until it is taken back.
  void Click();
  void DataReset();

  void Update() override;
  void Render(engine::DrawList& list, const engine::Camera& camera) override;

 private:
  int track_ = 0;
  engine::BoxCollider* collider_ = nullptr;
};

}  // namespace trilane
