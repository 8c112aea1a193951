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
  void Draw(SDL_Renderer* renderer, const DrawList& list, const TextureStore& textures, int height);
  // Drops device textures made for `renderer` (before it is destroyed).
  void ForgetRenderer();

  Vector2 Measure(const std::string& text, FontStyle style, float size) override;
  float LineHeight(FontStyle style, float size) override;

  // The DejaVu fonts of Debian's fonts-dejavu-core, or the first found among common places.
  static std::string FindFont(bool bold);

 private:
  TTF_Font* Font(FontStyle style, int pixelSize);
  SDL_Texture* DeviceTexture(SDL_Renderer* r, TextureId id, const TextureStore& textures);
  SDL_Texture* TextTexture(SDL_Renderer* r, const TextRun& run, int& w, int& h);
  void EvictUnused();
  // One triangles command: its index range over this frame's converted vertices.
  void DrawTriangles(SDL_Renderer* r, SDL_Texture* tex, const DrawList& list, const DrawCommand& cmd);

  std::string regularPath_, boldPath_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (style, pixel size)
  struct DeviceTex {
    SDL_Texture* texture = nullptr;
    int version = 0;
    int lastUsed = 0;
  };
  std::map<TextureId, DeviceTex> textures_;
  struct TextTex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, int>, TextTex> texts_;  // (text, style, size)
  std::vector<SDL_Vertex> vertices_;    // the list's vertices, converted once per frame
  std::vector<int> rebased_;            // one command's indices, onto its own run of vertices
  bool warnedBadIndex_ = false;
  int frame_ = 0;
};

}  // namespace engine
