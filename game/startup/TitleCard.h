#pragma once
// The boot scene's title card: the game's name and version over three lanes that pulse in turn,
// drawn straight into the frame. It stands in the boot scene until start-up has something to show.
#include <string>

#include "platform/engine/render/Renderer.h"

namespace trilane {

class TitleCard : public engine::OverlayRenderer {
 public:
  std::string version;
  void Render(engine::DrawList& list) override;
};

}  // namespace trilane
