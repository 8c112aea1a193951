/*
 * Supplies the id that marks one install, by reading it from the data folder or by drawing and
 * saving a new one. LoadOrCreate trusts the stored text only if IsWellFormed accepts it, and
 * otherwise falls back to Draw. A failed save is logged, and the drawn id is still returned.
 */
#include "platform/analytics/InstallId.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"

namespace analytics {

namespace fs = std::filesystem;

bool InstallId::IsWellFormed(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  // Character 14 is the version digit and character 19 holds the variant bits, which leave only 8,
  // 9, a or b.
  return text[14] == '4' && (text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b');
}

std::string InstallId::Draw() {
  // The operating system's entropy, not the game's seeded random source: two installs must not
  // share an id because they were started with the same --seed.
  std::random_device device;
  std::uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    std::uint32_t r = device();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  // Sets the version and variant bits that IsWellFormed checks: 0xff becomes 0x4f in byte 6 and
  // 0xbf in byte 8.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Two digits per byte put these dashes at text positions 8, 13, 18 and 23.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0f];
  }
  return out;
}

InstallId InstallId::LoadOrCreate(const std::string& folder) {
  InstallId id;
  fs::path path = fs::path(folder) / "install_id";
  std::error_code ec;
  std::string text;
  engine::FileReadError readError;
  if (engine::ReadFileBounded(path, engine::FileLimits::kIdentifier, text, readError)) {
    // Drops the newline written below; with no newline, find gives npos and the whole text is
    // kept.
    text = text.substr(0, text.find('\n'));
    if (IsWellFormed(text)) {
      id.value_ = text;
      return id;
    }
    engine::Log::Warning("The install id in " + path.string() + " is not well formed; drawing a new one");
  } else if (readError.failure != engine::ReadFailure::Missing) {
    engine::Log::Warning("The install id cannot be read: " + readError.message + "; drawing a new one");
  }
  id.value_ = Draw();
  id.createdNow_ = true;
  // Written beside the target and then renamed over it, so a failed write never leaves half an id
  // under the real name.
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id.value_ << "\n";
    out.flush();
    if (!out) {
      engine::Log::Warning("Cannot write " + path.string() + "; the install id lasts for this run only");
      fs::remove(temp, ec);
      return id;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    engine::Log::Warning("Cannot write " + path.string() + "; the install id lasts for this run only");
    fs::remove(temp, ec);
  }
  return id;
}

}  // namespace analytics
