#pragma once
// Packs pictures into a few large textures (pages), so that a frame of many pictures draws with
// few texture changes. Each picture lands inside a border of `padding` pixels that repeats its
// edge pixels outwards: a renderer sampling on or just past the region's edge (a linear filter,
// a rounded coordinate) reads the picture's own edge, as it would from a texture of its own. A
// picture that does not fit a page with its border gets a page of its own, exactly its size.
// Pure: no textures are made here. Any thread.
#include <cstdint>
#include <vector>

#include "platform/engine/render/TextureStore.h"

namespace engine {

// Where one picture went: its page and the top-left corner of its pixels there (inside the
// border), in pixels from the page's top left.
struct AtlasPlacement {
  int page = 0;
  int x = 0, y = 0;
  bool ownPage = false;  // too large for a shared page: alone on a page of its own size
};

class AtlasPacker {
 public:
  // Pages at most `pageSize` pixels across and up; 0 gives every picture a page of its own.
  AtlasPacker(int pageSize, int padding) : pageSize_(pageSize), padding_(padding < 0 ? 0 : padding) {}

  // Places `pictures` (RGBA8, none null) on `pages`, which it replaces; `placements` gets one
  // entry per picture, in their order. A shared page is the least power of two across and up
  // that holds what is on it (within the page size): a region's edges, x / width, are then exact
  // in texture coordinates, and a renderer that turns coordinates back into texels (u × width,
  // rounded down) lands on the very texel it would in a texture of the picture's own. What no
  // picture covers is clear.
  void Pack(const std::vector<const TextureData*>& pictures, std::vector<TextureData>& pages,
            std::vector<AtlasPlacement>& placements) const;

 private:
  int pageSize_ = 0;
  int padding_ = 0;
};

}  // namespace engine
