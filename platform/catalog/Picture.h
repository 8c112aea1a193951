#pragma once
// A decoded picture: RGBA8, rows from the top of the image down, no padding between rows.
#include <cstdint>
#include <string>
#include <vector>

namespace catalog {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  // Decodes PNG, JPEG, BMP, TGA or GIF (first frame) bytes; any channel count becomes RGBA8. False
  // with error set for bytes that are not a picture or are truncated, and for a file or a picture
  // over its limit (engine::FileLimits; the pixel count is checked from the header, before
  // decoding). Thread-safe.
  static bool Decode(const std::vector<std::uint8_t>& bytes, Picture& out, std::string& error);
};

}  // namespace catalog
