#pragma once
// The base of every panel: a behaviour on the root object of its template that knows its own
// description (UIPanelDescription) and builds its layout file through the one layout builder.
// A panel class declares `static const UIPanelDescription kDescription;` and answers it from
// description(); the build lists every such class under game/ui (GamePanel.h), and the panel
// root registers it by type (UIPanelRegistry) and makes it from that.
#include <string>

#include "game/ui/UIPanelDescription.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace trilane {

class UILayoutBinding;

class UIPanel : public engine::Behaviour {
 public:
  virtual const UIPanelDescription& description() const = 0;

  // The page the leave report names while the panel is shown: the description's, unless the
  // panel's state says otherwise ("": none). Lives as long as the program.
  virtual const char* LeavePage() const { return description().leavePage.c_str(); }
  // Switched on and drawn in the scene (its object and every parent on).
  bool IsPanelShown() const;
  // What auto-play would press on this panel now: the first object of the description's
  // `autoPress` names under it that a player can see and press; null when there is none.
  engine::GameObject* AutoPressTarget() const;

 protected:
  // Builds the description's layout file under `root` (this panel's object unless the panel
  // keeps its parts under another) and fills `binding`'s fields. False, with a log line naming
  // each fault, when the layout is missing or broken or a field found nothing to bind: the
  // panel keeps what could be built and its unbound fields stay null.
  bool BuildLayout(UILayoutBinding& binding);
  bool BuildLayout(engine::GameObject* root, UILayoutBinding& binding);
};

}  // namespace trilane
