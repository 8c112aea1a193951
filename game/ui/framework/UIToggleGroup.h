#pragma once
// The toggle group that radio rows put on their object: the engine's group, nothing added.
#include "platform/engine/ui/ToggleGroup.h"

namespace trilane {

class UIToggleGroup : public engine::ToggleGroup {};

}  // namespace trilane
