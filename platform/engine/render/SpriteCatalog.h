#pragma once
// The game's pictures by name ("ui/pill", "play/ring"): textures loaded once from the art folder
// of the content root, each with its size and nine-slice border. The folder holds pictures.json,
// which lists every picture with its size in design units (the 1080 × 1920 canvas) and its
// border, and <name>.png beside it, rasterized at build time; the scale at which a picture was
// drawn is read back from its width. A picture that is missing or unreadable is one log line when
// the catalogue loads and no entry afterwards: callers draw their shape instead. Main thread only.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"

namespace engine {

class TextureStore;

// One size of a picture: its texture and its size in pixels.
struct SpriteLevel {
  TextureId texture = 0;
  int width = 0, height = 0;
};

struct Sprite {
  TextureId texture = 0;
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
  // Reads `folder`/pictures.json and loads the pictures it lists into `store`, replacing what an
  // earlier load held. Returns how many loaded; every manifest entry or picture that fails is
  // logged once and left out.
  int Load(const std::string& folder, TextureStore& store);
  // The picture called `name`, or null. After a load that read the list, a name it never listed
  // is logged once (a misspelt name in a layout); before, or when the list could not be read
  // (already said), nothing is.
  const Sprite* Find(const std::string& name) const;
  size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, Sprite> sprites_;
  std::set<std::string> listed_;  // every valid name in the manifest, loaded or not
  mutable std::set<std::string> warned_;
  bool listRead_ = false;  // the last load read a list: an unlisted name is then worth a line
};

}  // namespace engine
