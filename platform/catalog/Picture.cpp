#include "platform/catalog/Picture.h"

#include <cstring>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Format.h"

// stb_image is compiled into this file alone and kept private to it (STB_IMAGE_STATIC), so other
// layers may use their own copy without clashing symbols. Formats the game never ships are left
// out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_PSD
#define STBI_NO_PIC
#define STBI_NO_PNM
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace catalog {

bool Picture::Decode(const std::vector<std::uint8_t>& bytes, Picture& out, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return false;
  }
  if (bytes.size() > engine::FileLimits::kPictureFile.maxBytes) {
    error = engine::Format("the file is {0} bytes, over the {1} limit for {2}", bytes.size(),
                           engine::ByteCountText(engine::FileLimits::kPictureFile.maxBytes),
                           engine::FileLimits::kPictureFile.name);
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header says how large the picture is: refuse one too large before decoding a pixel.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
      !engine::FileLimits::PictureFits(width, height)) {
    error = engine::Format("the picture is {0} x {1} pixels, over the {2} limit for a decoded picture", width, height,
                           engine::ByteCountText(engine::FileLimits::kPicturePixelBytes));
    return false;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    error = std::string("not a picture that can be decoded (") + (reason ? reason : "unknown reason") + ")";
    return false;
  }
  Picture picture;
  picture.width = width;
  picture.height = height;
  size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  picture.rgba.resize(size);
  std::memcpy(picture.rgba.data(), pixels, size);
  stbi_image_free(pixels);
  out = std::move(picture);
  return true;
}

}  // namespace catalog
