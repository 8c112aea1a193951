#pragma once
// Fixtures for size limits: files that claim, or hold, more than a reader may take.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// A file of `bytes` bytes that takes no room on disk (a sparse file of zeros after `head`).
inline void WriteSparse(const std::filesystem::path& file, const std::string& head, std::uint64_t bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << head;
  std::filesystem::resize_file(file, bytes);
}

// A BMP header alone, claiming width x height pixels of 24 bits: 54 bytes that a decoder would
// turn into width x height x 4 bytes of picture.
inline std::string BmpHeader(std::uint32_t width, std::uint32_t height) {
  std::string b(54, '\0');
  auto le32 = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  b[0] = 'B';
  b[1] = 'M';
  le32(2, 54);
  le32(10, 54);
  le32(14, 40);
  le32(18, width);
  le32(22, height);
  b[26] = 1;   // one plane
  b[28] = 24;  // bits per pixel
  return b;
}

}  // namespace test_support
