#pragma once
// What the screens know of a panel without asking the panel itself: where the root makes it and
// from which template, how it starts, and the rules it carries for the rest of the game (the page
// the leave report names, the banner it shows, what auto-play presses on it). One constant per
// panel class (`kDescription`, beside the class), read by the panel root, the leave report and
// the auto-pilot.
#include <string>
#include <vector>

namespace trilane {

// The display layer of a panel. Layers are drawn in this order; within one, a later sibling
// draws over an earlier one.
enum class UIPanelType { Null = 0, Normal = 1, Permanent = 2, Notification = 3 };

struct UIPanelDescription {
  // The panel's class; its object carries this name.
  std::string typeName{};
  // The root's template slot, fixed for the life of the game (stored inputs and tests name slots);
  // -1 for a panel that the root does not own (the boot scene's loading screen).
  int slot = -1;
  // Where the panel comes among the game's panels: they are registered, described to each root
  // and, where several are made at once (the panels that hold play, when asked whether any is
  // shown), made in this order, so within a layer a later one starts over an earlier one. 0 (the
  // default): after every panel that gives one, by slot.
  int order = 0;
  // The template the root makes the panel from ("UI/DeathUIPanel").
  std::string templateName{};
  // Its layout file, content/ui/<layout>.json; empty: the panel lays itself out in code.
  std::string layout{};
  UIPanelType layer = UIPanelType::Normal;
  // Switched off by the root as it is made (others keep their template's state and hide
  // themselves if they must).
  bool createdHidden = false;
  // While it is shown, play stands still: losing focus opens no pause panel over it.
  bool holdsPlay = false;
  // The page the leave report names while the panel is shown; empty: it names none. Where
  // several shown panels name one, the lowest `leaveRank` wins. Ranks start at 1 and no two
  // panels share one; 0 is no rank, which a panel of the root naming a page may not have (a
  // panel that answers its page in code, leaving this empty, still gives its rank). The one
  // page without a rank is the boot scene's loading screen's, outside the root: it covers every
  // panel, so the leave report asks it before any of them.
  std::string leavePage{};
  int leaveRank = 0;
  // The banner placement shown with the panel ("AdPause"); empty: it carries no banner.
  std::string banner{};
  // Auto-play presses the first of these objects (by name, under the panel) that a player can
  // see and press, when this is the topmost panel with anything to press.
  std::vector<std::string> autoPress{};
};

}  // namespace trilane
