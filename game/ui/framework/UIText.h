#pragma once
// UIText: a text label that carries the id of its string in the templates. Nothing looks the id
// up; the label shows `text` as set.
#include <string>

#include "platform/engine/ui/Text.h"

namespace trilane {

class UIText : public engine::Text {
 public:
  std::string textID;
};

}  // namespace trilane
