#pragma once
// The game's pictures by name ("ui/pill", "play/ring"): textures loaded once from the art folder
// of the content root, each with its size and nine-slice border. The folder holds pictures.json,
// which lists every picture with its size in design units (the 1080 × 1920 canvas) and its
// border, and <name>.png beside it, rasterized at build time; the scale at which a picture was
// drawn is read back from its width. The pictures are packed onto a few shared textures at load
// time. A picture listed with "onDemand": true (a large one that only some screens wear) is not
// read then: Acquire reads it onto textures of its own and Release gives them back; until then
// Find answers null without a line. A picture that is missing or unreadable is one log line when
// the catalogue loads and no entry afterwards: callers draw their shape instead. Main thread only.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/TextureStore.h"

namespace engine {

// One size of a picture: the region of a texture that holds it (`uv`: 0..1 of the texture, v
// down from the top) and its size in pixels.
struct SpriteLevel {
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};
  int width = 0, height = 0;
};

// The pictures share a few atlas textures, each picture a region of one: draw it through `uv`.
struct Sprite {
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};
  int width = 0, height = 0;  // picture pixels
  // The nine-slice border in picture pixels; all zero for a picture that is only stretched.
  float left = 0, bottom = 0, right = 0, top = 0;
  float pixelsPerUnit = 1;  // picture pixels per design unit
  // The picture again at half, a quarter, ... of its size (area-averaged), down to a few pixels:
  // the renderers sample the nearest pixel, so a picture drawn much smaller than it is would
  // lose its smooth edges.
  std::vector<SpriteLevel> smaller;
  bool sliced() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
  // The size to draw `drawnWidth` × `drawnHeight` screen pixels from: the smallest one that is
  // still at least that large, else the smallest there is.
  SpriteLevel LevelFor(float drawnWidth, float drawnHeight) const;
};

class SpriteCatalog {
 public:
  // Pictures and their smaller sizes are packed onto atlas pages at most this many pixels
  // across and up (kept by renderers at any size); one too large for a page keeps a texture of
  // its own, with a log line. 0 packs none. Takes effect at the next Load.
  static constexpr int kDefaultPageSize = 2048;
  static constexpr int kPagePadding = 2;  // edge pixels repeated round each region
  static constexpr int kLargestShared = 512;  // a picture wider or taller keeps a texture of its own
  void SetPageSize(int pixels) { pageSize_ = pixels; }

  // Reads `folder`/pictures.json and loads the pictures it lists into `store`, replacing what an
  // earlier load held. Returns how many loaded, with those on demand whose file is there; every
  // manifest entry or picture that fails is logged once and left out.
  int Load(const std::string& folder, TextureStore& store);
  // The picture called `name`, or null. After a load that read the list, a name it never listed
  // is logged once (a misspelt name in a layout); before, or when the list could not be read
  // (already said), nothing is.
  const Sprite* Find(const std::string& name) const;
  size_t size() const { return sprites_.size(); }

  // Reads a picture listed on demand from the folder of the last load, if it is not in memory
  // yet. True when the picture is there to draw (a picture loaded with the list is, always);
  // false, with a line when its file fails, otherwise.
  bool Acquire(const std::string& name, TextureStore& store);
  // Gives back the textures of a picture listed on demand; the others stay. True when it freed.
  bool Release(const std::string& name, TextureStore& store);
  bool IsOnDemand(const std::string& name) const { return onDemand_.count(name) != 0; }

 private:
  // A listed picture read from its file, with its smaller sizes, before it has a place.
  struct Pending {
    std::string name;
    Sprite sprite;                    // all but its textures and regions
    std::vector<TextureData> levels;  // the picture, then half, a quarter, ...
  };
  // A listed picture's size and nine-slice border, in design units.
  struct Listed {
    float size[2] = {0, 0};
    float border[4] = {0, 0, 0, 0};
  };
  // Reads `name`.png of the loaded folder with its smaller sizes; false (said) when it fails.
  bool Read(const std::string& name, const Listed& listed, Pending& p) const;
  // Packs the read pictures onto pages in `store` and enters them.
  void Place(std::vector<Pending>& pending, TextureStore& store);

  std::map<std::string, Sprite> sprites_;
  std::set<TextureId> textures_;  // the pages the pictures are on, given back at the next load
  int pageSize_ = kDefaultPageSize;
  std::set<std::string> listed_;  // every valid name in the manifest, loaded or not
  std::map<std::string, Listed> onDemand_;  // the names read only when acquired
  std::string folder_;
  mutable std::set<std::string> warned_;
  bool listRead_ = false;  // the last load read a list: an unlisted name is then worth a line
};

}  // namespace engine
