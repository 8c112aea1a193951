/*
 * Converts fill modes to and from their text; parsing is exact and case-sensitive, so "Fill" is
 * refused, while naming falls back to "fill" outside the enumerators.
 */
#include "platform/ads/FillMode.h"

namespace ads {

bool ParseFillMode(std::string_view text, FillMode& out) {
  if (text == "fill") {
    out = FillMode::Fill;
  } else if (text == "nofill") {
    out = FillMode::NoFill;
  } else if (text == "fail") {
    out = FillMode::Fail;
  } else {
    return false;
  }
  return true;
}

const char* FillModeName(FillMode mode) {
  switch (mode) {
    case FillMode::Fill: return "fill";
    case FillMode::NoFill: return "nofill";
    case FillMode::Fail: return "fail";
  }
  return "fill";
}

}  // namespace ads
