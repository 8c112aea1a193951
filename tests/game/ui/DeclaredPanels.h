#pragma once
// Every class under game/ that declares a panel's description, in any subsystem, found from the
// headers by the same build step that writes the game's panel list: what the registration test
// holds the game's list against.
#include <typeindex>
#include <vector>

#include "game/ui/UIPanelDescription.h"

namespace trilane::test {

struct DeclaredPanel {
  std::type_index type;
  const UIPanelDescription* description;
  const char* header;
};

std::vector<DeclaredPanel> DeclaredPanels();

}  // namespace trilane::test
