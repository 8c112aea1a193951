/*
 * Turns a DrawList into SDL renderer calls. Draw converts the vertices once, then walks the
 * commands in order: triangles gather in a batch until the texture changes or a text or clip
 * command comes, and FlushTriangles sends them as one geometry call. Pictures and rendered texts
 * are cached as device textures between frames; they belong to one renderer, so ForgetRenderer
 * must run before that renderer is destroyed. Fonts do not depend on it and stay open until the
 * drawer goes, which must be before TTF_Quit.
 */
#include "platform/engine/backend/sdl/SdlDrawer.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <filesystem>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// Clamped before the conversion so that 1.2 gives 255 instead of wrapping; 0.5 rounds to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int StyleKey(FontStyle s) { return s == FontStyle::Bold ? 1 : 0; }

// Whole pixels let close sizes share one font and one text texture: 15.6 and 16.4 both become 16.
int PixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 4, 400); }

// Counted in Draw calls, so about ten seconds at 60 fps.
constexpr int kEvictAfterFrames = 600;

}  // namespace

SdlDrawer::~SdlDrawer() {
  ForgetRenderer();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

std::string SdlDrawer::FindFont(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"}) {
    std::string path = std::string(dir) + name;
    if (std::filesystem::exists(path)) return path;
  }
  // No directory has the file: the path comes back empty, and Font treats that as no font.
  return {};
}

bool SdlDrawer::Open(const std::string& regularFont, const std::string& boldFont) {
  regularPath_ = regularFont;
  boldPath_ = boldFont.empty() ? regularFont : boldFont;
  // Loading one size proves that the file can be read; the font stays cached for later use.
  if (!Font(FontStyle::Regular, 32)) {
    Log::Error(Format("Cannot open the UI font {0}: {1}", regularPath_, TTF_GetError()));
    return false;
  }
  return true;
}

// An SDL_ttf font is opened at one size, so the cache is keyed by style and size. The cache owns
// the fonts, and callers must not close them. A failed load is not remembered, so the next call
// tries again.
TTF_Font* SdlDrawer::Font(FontStyle style, int px) {
  auto key = std::make_pair(StyleKey(style), px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = style == FontStyle::Bold ? boldPath_ : regularPath_;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[key] = f;
  return f;
}

Vector2 SdlDrawer::Measure(const std::string& text, FontStyle style, float size) {
  TTF_Font* f = Font(style, PixelSize(size));
  // Empty text has no width but keeps a line's height. With no font the height is estimated, 24
  // for a size of 20.
  if (!f || text.empty()) return {0, f ? static_cast<float>(TTF_FontHeight(f)) : size * 1.2f};
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, size * 1.2f};
  return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlDrawer::LineHeight(FontStyle style, float size) {
  TTF_Font* f = Font(style, PixelSize(size));
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : size * 1.2f;
}

SDL_Texture* SdlDrawer::DeviceTexture(SDL_Renderer* r, TextureId id, const TextureStore& store, bool& opaque) {
  const TextureData* data = store.Get(id);
  if (!data) return nullptr;
  DeviceTex& dt = textures_[id];
  // Uploads on first use and whenever the store's version has moved on. If creation fails the
  // texture stays null, so the next use tries again.
  if (!dt.texture || dt.version != data->version) {
    if (dt.texture) SDL_DestroyTexture(dt.texture);
    dt.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, data->width, data->height);
    if (dt.texture) {
      SDL_UpdateTexture(dt.texture, nullptr, data->pixels.data(), data->width * 4);
      SDL_SetTextureBlendMode(dt.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(dt.texture, SDL_ScaleModeLinear);
    }
    const size_t bytes = static_cast<size_t>(data->width) * static_cast<size_t>(data->height) * 4;
    dt.opaque = bytes > 0 && data->pixels.size() >= bytes;
    // The alpha scan runs just on upload and stops at the first pixel that is not fully opaque.
    // Its result lets FlushTriangles skip blending.
    for (size_t i = 3; dt.opaque && i < bytes; i += 4) dt.opaque = data->pixels[i] == 255;
    dt.version = data->version;
  }
  dt.lastUsed = frame_;
  opaque = dt.opaque;
  return dt.texture;
}

SDL_Texture* SdlDrawer::TextTexture(SDL_Renderer* r, const TextRun& run, int& w, int& h) {
  int px = PixelSize(run.size);
  auto key = std::make_tuple(run.text, StyleKey(run.style), px);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* f = Font(run.style, px);
    if (!f) return nullptr;
    // Rendered in white and tinted by Draw through the colour and alpha mods, so one texture
    // serves the same text in any colour and the key needs no colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    TextTex tt;
    tt.texture = SDL_CreateTextureFromSurface(r, s);
    tt.w = s->w;
    tt.h = s->h;
    SDL_FreeSurface(s);
    if (!tt.texture) return nullptr;
    SDL_SetTextureBlendMode(tt.texture, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(key, tt).first;
  }
  it->second.lastUsed = frame_;
  w = it->second.w;
  h = it->second.h;
  return it->second.texture;
}

void SdlDrawer::EvictUnused(const TextureStore& store) {
  // A picture given back (one read on demand, released) leaves its device copy behind otherwise.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!store.Get(it->first)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    // The sweep runs every 120 draws, so an unused text goes 601 to 720 frames after its last use.
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlDrawer::AddTriangles(SDL_Renderer* r, SDL_Texture* tex, bool texOpaque, const DrawList& list,
                             const DrawCommand& cmd) {
  // The waiting triangles must go out before batchTexture_ changes, because the flush draws with
  // it.
  if (!batch_.empty() && batchTexture_ != tex) FlushTriangles(r);
  if (batch_.empty()) batchOpaque_ = true;
  batchTexture_ = tex;
  batchOpaque_ = batchOpaque_ && texOpaque;
  const size_t first = std::min<size_t>(cmd.firstIndex, list.indices.size());
  const size_t end = std::min<size_t>(first + cmd.indexCount, list.indices.size());
  // Whole triangles only: a range cut to 8 indices gives 6, and the last two are dropped.
  const size_t count = (end - first) / 3 * 3;
  const uint32_t vertexCount = static_cast<uint32_t>(vertices_.size());
  // A triangle with an index past the list is left out whole.
  size_t bad = 0;
  for (size_t i = first; i < first + count; i += 3) {
    const uint32_t a = list.indices[i], b = list.indices[i + 1], c = list.indices[i + 2];
    if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
      ++bad;
      continue;
    }
    batch_.insert(batch_.end(), {a, b, c});
    // One translucent vertex or texture makes the whole batch blend, so opacity can only be lost
    // until the next batch starts.
    batchOpaque_ = batchOpaque_ && vertices_[a].color.a == 255 && vertices_[b].color.a == 255 && vertices_[c].color.a == 255;
  }
  // Warned once per drawer, or a bad list would fill the log on each frame.
  if (bad > 0 && !warnedBadIndex_) {
    warnedBadIndex_ = true;
    Log::Warning(Format("A draw command points past the {0} vertices of its list: {1} of its {2} triangles are left out",
                        vertexCount, bad, count / 3));
  }
}

void SdlDrawer::FlushTriangles(SDL_Renderer* r) {
  if (batch_.empty()) return;
  // The renderer is handed only the run of vertices the batch uses (the commands' shapes add
  // theirs in runs, one after another), so what it checks per vertex stays within the batch; the
  // indices are rebased onto that run.
  const auto [lo, hi] = std::minmax_element(batch_.begin(), batch_.end());
  const uint32_t base = *lo;
  rebased_.resize(batch_.size());
  // Indices 40, 41, 42, 40, 42, 43 become 0, 1, 2, 0, 2, 3 with four vertices handed over from
  // number 40.
  for (size_t i = 0; i < batch_.size(); ++i) rebased_[i] = static_cast<int>(batch_[i] - base);
  // Opaque pixels blended over the target come out as themselves: replacing spares the reads.
  const SDL_BlendMode mode = batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
  // It is set on each flush, so an earlier opaque batch does not decide for this one.
  if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, mode);
  else SDL_SetRenderDrawBlendMode(r, mode);
  SDL_RenderGeometry(r, batchTexture_, vertices_.data() + base, static_cast<int>(*hi - base + 1), rebased_.data(),
                     static_cast<int>(rebased_.size()));
  ++geometryCalls_;
  if (batchOpaque_) ++opaqueCalls_;
  batch_.clear();
}

// Emptying the maps makes a second call harmless: the backend calls this on Close and the
// destructor calls it again.
void SdlDrawer::ForgetRenderer() {
  for (auto& [id, dt] : textures_)
    if (dt.texture) SDL_DestroyTexture(dt.texture);
  textures_.clear();
  for (auto& [key, tt] : texts_)
    if (tt.texture) SDL_DestroyTexture(tt.texture);
  texts_.clear();
}

void SdlDrawer::Draw(SDL_Renderer* r, const DrawList& list, const TextureStore& store, int height) {
  ++frame_;
  geometryCalls_ = 0;
  opaqueCalls_ = 0;
  batch_.clear();
  const float H = static_cast<float>(height);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // Every vertex of the list once, in the renderer's terms (y down, colours as bytes); the
  // commands then hand their index ranges over as they are.
  vertices_.resize(list.vertices.size());
  for (size_t i = 0; i < list.vertices.size(); ++i) {
    const DrawVertex& v = list.vertices[i];
    vertices_[i] = SDL_Vertex{SDL_FPoint{v.position.x, H - v.position.y},
                              SDL_Color{Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                              SDL_FPoint{v.uv.x, v.uv.y}};
  }
  std::vector<SDL_Rect> clips;
  auto applyClip = [&]() {
    if (clips.empty())
      SDL_RenderSetClipRect(r, nullptr);
    else
      SDL_RenderSetClipRect(r, &clips.back());
  };
  for (const DrawCommand& cmd : list.commands) {
    switch (cmd.kind) {
      case DrawCommand::Kind::Triangles: {
        bool opaque = true;  // plain colour: as opaque as its vertices
        SDL_Texture* tex = cmd.texture ? DeviceTexture(r, cmd.texture, store, opaque) : nullptr;
        if (cmd.texture && !tex) break;  // a texture that is gone draws nothing rather than a blot
        AddTriangles(r, tex, opaque, list, cmd);
        break;
      }
      case DrawCommand::Kind::Text: {
        // Text is drawn at once, so triangles queued before it must go out first or they would end
        // up on top.
        FlushTriangles(r);
        if (cmd.text >= list.texts.size()) break;
        const TextRun& run = list.texts[cmd.text];
        int w = 0, h = 0;
        SDL_Texture* tex = TextTexture(r, run, w, h);
        if (!tex) break;
        SDL_SetTextureColorMod(tex, Byte(run.color.r), Byte(run.color.g), Byte(run.color.b));
        SDL_SetTextureAlphaMod(tex, Byte(run.color.a));
        SDL_FRect dst{run.topLeft.x, H - run.topLeft.y, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(r, tex, nullptr, &dst);
        break;
      }
      case DrawCommand::Kind::PushClip: {
        // The queued triangles belong to the clip in force until now, so they are drawn before it
        // changes.
        FlushTriangles(r);
        const Rect& c = cmd.clip;
        // Edges round outward so that partly covered pixels stay in. With H = 100, a clip from y
        // 10.4 to 30.6 covers rows 69 to 90, 21 in all. The limits of -1 and 1e6 keep very large
        // clips within int.
        int x0 = static_cast<int>(std::floor(std::max(c.x, -1.0f)));
        int x1 = static_cast<int>(std::ceil(std::min(c.xMax(), 1e6f)));
        int y0 = static_cast<int>(std::floor(std::max(H - c.yMax(), -1.0f)));
        int y1 = static_cast<int>(std::ceil(std::min(H - c.y, 1e6f)));
        // The innermost clip alone is in force; it is not intersected here with the outer ones. A
        // reversed rectangle becomes empty.
        clips.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        applyClip();
        break;
      }
      case DrawCommand::Kind::PopClip:
        FlushTriangles(r);
        // A pop without a push is tolerated and leaves drawing unclipped.
        if (!clips.empty()) clips.pop_back();
        applyClip();
        break;
    }
  }
  // No later command will send the last batch.
  FlushTriangles(r);
  // Neither a clip left on the stack nor the blend mode of an opaque batch may carry over into
  // what the caller draws next.
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  if (frame_ % 120 == 0) EvictUnused(store);
}

}  // namespace engine
