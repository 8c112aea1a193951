#pragma once
// The most bytes the game reads from one file, by kind of file, and why. Every file read goes
// through ReadFileBounded (BoundedRead.h) with one of these kinds, so a damaged, hostile or endless
// file (a link to /dev/zero, a pipe, a sparse file of terabytes) costs at most its limit in memory
// and time, and is refused with a message that names the file, the limit and the kind.
//
// A limit is set far above what the game ships or writes (shown beside each), so that it never
// stands in the way of real content, and low enough that a phone can hold it. Changing one is a
// format change: docs/catalog-format.md, docs/input-format.md and docs/tables.md list them.
#include <cstdint>
#include <string_view>

namespace engine {

// What a read accepts besides a regular file.
enum class FileSource {
  RegularFile,  // anything else (folder, pipe, device, socket) is refused before a byte is read
  AnyStream,    // pipes and devices too (an input script may come from a pipe); still bounded
};

struct FileKind {
  std::string_view name;  // for messages: "a chart", "an input script"
  std::uint64_t maxBytes = 0;
  FileSource source = FileSource::RegularFile;
};

struct FileLimits {
  static constexpr std::uint64_t kKiB = 1024;
  static constexpr std::uint64_t kMiB = 1024 * kKiB;

  // JSON tables of game data (the level and constants tables, and any other JSON asset the
  // catalogue serves). Shipped: 7 KiB for 16 levels; 8 MiB holds tens of thousands of rows.
  static constexpr FileKind kDataTable{"a data table", 8 * kMiB, FileSource::RegularFile};
  // Settings the game ships (scene values, advert settings). Shipped: 19 KiB and 1 KiB.
  static constexpr FileKind kSettings{"a settings file", 1 * kMiB, FileSource::RegularFile};
  // Catalog manifests ("catalog.json"): one address of ~60 bytes per file; 4 MiB lists ~60 000.
  static constexpr FileKind kManifest{"a catalog manifest", 4 * kMiB, FileSource::RegularFile};
  // Records the game writes into the data folder and reads back at start (the pack install
  // record, the reminder schedule, the attribution data). Written: about 1 KiB each.
  static constexpr FileKind kRecord{"a data folder record", 1 * kMiB, FileSource::RegularFile};
  // One-line identifiers (the install id: 37 bytes).
  static constexpr FileKind kIdentifier{"an identifier file", 4 * kKiB, FileSource::RegularFile};
  // Charts (choreography). A chart holds at most 200 000 events of ~40 bytes; shipped: 8 KiB.
  static constexpr FileKind kChart{"a chart", 32 * kMiB, FileSource::RegularFile};
  // Recorded input (--input): one line per touch, ~60 bytes; 64 MiB is a million touches, days
  // of play. May be a pipe.
  static constexpr FileKind kInputScript{"an input script", 64 * kMiB, FileSource::AnyStream};
  // Encoded pictures (covers, icons). Shipped: 500 KiB for a 512 x 512 cover.
  static constexpr FileKind kPictureFile{"a picture", 32 * kMiB, FileSource::RegularFile};
  // Audio files. Shipped: 2.4 MiB for a 2.5-minute MP3; a 20-minute 48 kHz stereo 16-bit WAV,
  // the longest clip a song may have, is 220 MiB.
  static constexpr FileKind kAudioFile{"an audio file", 256 * kMiB, FileSource::RegularFile};
  // Any other asset the catalogue serves (an extension it does not know).
  static constexpr FileKind kOtherAsset{"an asset", 64 * kMiB, FileSource::RegularFile};

  // Decoded sizes, checked from a file's header before decoding and again while decoding, since a
  // small file can claim (or decode to) far more than it holds.
  //
  // A decoded picture (width x height x 4 bytes of RGBA): 4096 x 4096. Nothing the game shows is
  // larger than its 1080 x 1920 screen.
  static constexpr std::uint64_t kPicturePixelBytes = 64 * kMiB;
  // Decoded audio (float PCM): 20 minutes of 48 kHz stereo is 440 MiB.
  static constexpr std::uint64_t kAudioPcmBytes = 512 * kMiB;

  // True when a picture of this size decodes within kPicturePixelBytes.
  static constexpr bool PictureFits(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 <= kPicturePixelBytes;
  }
};

}  // namespace engine
