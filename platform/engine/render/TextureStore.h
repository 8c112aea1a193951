#pragma once
// Pictures the engine can draw: RGBA8 pixels kept in memory, named by a TextureId. Backends make
// their own device copies on first use and refresh them when a texture's version changes.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"

namespace engine {

struct TextureData {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width × height × 4, rows from the top
  int version = 1;
};

class TextureStore {
 public:
  // Takes the pixels (width × height × 4 bytes); 0 when the size does not match.
  TextureId Create(int width, int height, std::vector<uint8_t> pixels);
  // Decodes a PNG (or any picture stb_image reads) from memory; 0 with `error` set on failure.
  TextureId CreateFromEncoded(const std::vector<uint8_t>& bytes, std::string& error);
  // The same from a file, read within the limit for a picture (FileLimits); `error` names the file.
  TextureId LoadFile(const std::string& path, std::string& error);
  bool Update(TextureId id, std::vector<uint8_t> pixels);
  void Release(TextureId id);
  const TextureData* Get(TextureId id) const;
  const std::map<TextureId, TextureData>& all() const { return textures_; }

 private:
  std::map<TextureId, TextureData> textures_;
  TextureId next_ = 1;
};

// Decodes a picture to RGBA8; false with `error` set on failure, and for bytes or a picture over
// the limits for pictures (FileLimits; the pixel count is checked from the header, before
// decoding). Usable from any thread.
bool DecodePicture(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string& error);
// Encodes RGBA8 rows (top first) as PNG; false on failure, a write the disk refused included.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
