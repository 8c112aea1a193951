/*
 * Decodes pictures to RGBA8, writes them as PNG, and keeps pixels in a map under ids. LoadFile
 * reads a file and passes it to CreateFromEncoded, which decodes it and ends in Create, where the
 * pixel count is checked. From then on Update replaces pixels, Get lends them and Release drops
 * them.
 */
#include "platform/engine/render/TextureStore.h"

#include <cstdio>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool DecodePicture(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string& error) {
  if (!data || size == 0) {
    error = "empty picture";
    return false;
  }
  // Tested before the casts below, since stb_image takes the length as an int.
  if (size > FileLimits::kPictureFile.maxBytes) {
    error = Format("the picture is {0} bytes, over the {1} limit for {2}", size,
                   ByteCountText(FileLimits::kPictureFile.maxBytes), FileLimits::kPictureFile.name);
    return false;
  }
  int channels = 0;
  // The header says how large the picture is: refuse one too large before decoding a pixel.
  if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) &&
      !FileLimits::PictureFits(width, height)) {
    error = Format("the picture is {0} x {1} pixels, over the {2} limit for a decoded picture", width, height,
                   ByteCountText(FileLimits::kPicturePixelBytes));
    return false;
  }
  // A header that could not be read also ends up here, and the decoder then supplies the reason.
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (!pixels) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
    return false;
  }
  rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  // Encoded in memory, then written and closed with every step checked: the encoder's own file
  // writer does not look at what the writes return, so a full disk would pass for success.
  int size = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
  if (!png) return false;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  bool ok = out && std::fwrite(png, 1, static_cast<size_t>(size), out) == static_cast<size_t>(size);
  // Closing flushes buffered bytes, so a full disk may show only now. fclose stands before `ok` in
  // the test so that the file is closed even after a failed write.
  if (out) ok = std::fclose(out) == 0 && ok;
  STBIW_FREE(png);
  return ok;
}

TextureId TextureStore::Create(int width, int height, std::vector<uint8_t> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(Format("Texture of {0}x{1} given {2} bytes", width, height, pixels.size()));
    return 0;
  }
  // Ids start at 1 and are not reused after Release, so 0 can mean "no texture" and an old id
  // finds nothing.
  TextureId id = next_++;
  textures_[id] = TextureData{width, height, std::move(pixels), 1};
  return id;
}

TextureId TextureStore::CreateFromEncoded(const std::vector<uint8_t>& bytes, std::string& error) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!DecodePicture(bytes.data(), bytes.size(), w, h, rgba, error)) return 0;
  return Create(w, h, std::move(rgba));
}

TextureId TextureStore::LoadFile(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  FileReadError readError;
  if (!ReadFileBounded(path, FileLimits::kPictureFile, bytes, readError)) {
    error = readError.message;
    return 0;
  }
  TextureId id = CreateFromEncoded(bytes, error);
  if (!id) error = path + ": " + error;
  return id;
}

bool TextureStore::Update(TextureId id, std::vector<uint8_t> pixels) {
  auto it = textures_.find(id);
  // The size of a texture is fixed: new pixels must have the same byte count, as width and height
  // stay as they are.
  if (it == textures_.end() || pixels.size() != it->second.pixels.size()) return false;
  it->second.pixels = std::move(pixels);
  // Backends compare this number to know that their device copy is out of date.
  ++it->second.version;
  return true;
}

void TextureStore::Release(TextureId id) { textures_.erase(id); }

// The pointer lasts until the id is released; adding other textures does not move it.
const TextureData* TextureStore::Get(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
