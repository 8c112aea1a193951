#pragma once
// What a graphic gets from its canvas while the canvas draws: where to draw, with which scratch
// buffers, metrics and textures, the alpha of the canvas groups above it and the clip rectangle
// in force (screen pixels). Valid only during the call it is passed to.
#include "platform/engine/core/Math.h"

namespace engine {

class DrawList;
class TextMetrics;
class TextureStore;
class UIMeshBuilder;

struct UIDrawContext {
  DrawList* list = nullptr;
  UIMeshBuilder* mesh = nullptr;
  TextMetrics* metrics = nullptr;
  const TextureStore* textures = nullptr;
  float alpha = 1;
  Rect clip;
};

}  // namespace engine
