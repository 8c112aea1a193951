#pragma once
// The scene values file as the game ships it: the text of content/SceneValues.json, built into
// the program when it is compiled (game/CMakeLists.txt generates the definition), so that a
// missing or damaged file on a player's device falls back to the shipped values, never to zeros.
#include <string_view>

namespace trilane {

std::string_view ShippedSceneValuesText();

}  // namespace trilane
