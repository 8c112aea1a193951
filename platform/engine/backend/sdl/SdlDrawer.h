#pragma once
// Draws a DrawList with an SDL_Renderer: triangles through SDL_RenderGeometry, text through
// SDL_ttf with DejaVu Sans. Shared by the window backend and the headless one (which gives it a
// software renderer on an off-screen surface, byte-for-byte repeatable). Keeps device textures
// for the engine's textures and for rendered text, made on first use and dropped when unused
// for a while. Main thread only.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/TextMetrics.h"
#include "platform/engine/render/TextureStore.h"

namespace engine {

class SdlDrawer : public TextMetrics {
 public:
  SdlDrawer() = default;
  ~SdlDrawer() override;
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Opens the fonts (TTF must be initialised); false with a log line when they are missing.
  bool Open(const std::string& regularFont, const std::string& boldFont);
  // Draws into `renderer`, whose viewport is `height` pixels tall (the list's y axis points up).
  // Consecutive triangle commands on the same texture (or on none) go to the renderer as one
  // geometry call; the list's order is kept, so nothing is ever drawn out of turn across
  // textures, text or clips. Triangles are alpha-blended, except a call whose every pixel is
  // opaque (a picture without a see-through pixel, or plain colour, under opaque vertex colours),
  // which replaces what is under it: the same pixels, without reading the target.
  void Draw(SDL_Renderer* renderer, const DrawList& list, const TextureStore& textures, int height);
  // Drops device textures made for `renderer` (before it is destroyed).
  void ForgetRenderer();
  // How many geometry calls the last Draw made.
  int lastGeometryCalls() const { return geometryCalls_; }
  // How many of them were drawn opaque.
  int lastOpaqueCalls() const { return opaqueCalls_; }
  // How many textures the renderer holds copies of.
  size_t deviceTextures() const { return textures_.size(); }

  Vector2 Measure(const std::string& text, FontStyle style, float size) override;
  float LineHeight(FontStyle style, float size) override;

  // The DejaVu fonts of Debian's fonts-dejavu-core, or the first found among common places.
  static std::string FindFont(bool bold);

 private:
  TTF_Font* Font(FontStyle style, int pixelSize);
  // The device texture of `id`, made or brought up to date; `opaque` tells whether it has no
  // see-through pixel.
  SDL_Texture* DeviceTexture(SDL_Renderer* r, TextureId id, const TextureStore& textures, bool& opaque);
  SDL_Texture* TextTexture(SDL_Renderer* r, const TextRun& run, int& w, int& h);
  // Drops text textures unused for a while and the copies of textures the store no longer holds.
  void EvictUnused(const TextureStore& store);
  // Adds one triangles command's index range (over this frame's converted vertices) to the
  // batch, drawing the batch first when it is on another texture.
  void AddTriangles(SDL_Renderer* r, SDL_Texture* tex, bool texOpaque, const DrawList& list, const DrawCommand& cmd);
  // Draws the batch, if any, in one geometry call and empties it.
  void FlushTriangles(SDL_Renderer* r);

  std::string regularPath_, boldPath_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (style, pixel size)
  struct DeviceTex {
    SDL_Texture* texture = nullptr;
    int version = 0;
    int lastUsed = 0;
    bool opaque = false;  // no pixel with alpha below 255
  };
  std::map<TextureId, DeviceTex> textures_;
  struct TextTex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, int>, TextTex> texts_;  // (text, style, size)
  std::vector<SDL_Vertex> vertices_;    // the list's vertices, converted once per frame
  std::vector<uint32_t> batch_;         // the batch's indices into vertices_
  SDL_Texture* batchTexture_ = nullptr;  // the batch's texture (none: plain colour)
  bool batchOpaque_ = true;              // the batch's texture and vertex colours are all opaque
  std::vector<int> rebased_;            // the batch's indices, onto its own run of vertices
  int geometryCalls_ = 0;
  int opaqueCalls_ = 0;
  bool warnedBadIndex_ = false;
  int frame_ = 0;
};

}  // namespace engine
