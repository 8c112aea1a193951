#pragma once
// The user's pack folder (the game passes "<data folder>/packs"): each sub-folder is one song pack
// with its own "catalog.json" and the files it lists, laid out by address. Beside the packs the
// catalogue keeps "installed.json", the record of which catalog versions were installed, so a
// restart serves the same packs and a check does not offer them again.
//
// Packs are served in place: installing records a version, it copies nothing. A pack whose
// recorded version is no longer in the folder (removed or replaced) stops being served.
//
// Packs stay inside the data folder. The pack folder must be a real folder, not a symlink (else no
// pack is loaded), and every file in it is opened from the pack folder down, one path part at a
// time, without following a symlink anywhere (AddressResolver::OpenUnder): a link in a pack serves
// nothing, wherever it points, and swapping a folder for one while a scan or a load is under way
// cannot lead outside.
//
// Stateless; called on worker threads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog/LoadError.h"
#include "platform/catalog/Manifest.h"
#include "platform/engine/FileLimits.h"
#include "platform/engine/UniqueFd.h"

namespace catalog {

struct PackInfo {
  std::string folder;                // the sub-folder's name
  std::filesystem::path packFolder;  // the folder of packs it was found in, as configured
  std::filesystem::path root;        // packFolder / folder, for messages
  Manifest manifest;                 // addresses: only those whose files exist inside the pack
  std::uint64_t bytes = 0;           // size to install: the manifest and every listed file
};

struct InstalledPack {
  std::string catalog;
  std::uint64_t version = 0;
};

class PackFolder {
 public:
  static constexpr const char* kInstalledFileName = "installed.json";

  // Finds every pack in folder, in order of folder name. A missing folder (or an empty path) holds
  // no packs and is not an error. Sub-folders whose names start with '.' are passed over; entries
  // that are symlinks, and folders whose manifest is missing, malformed or over its size limit, are
  // skipped with a warning, as are listed addresses whose files are missing, reached through a
  // symlink or over the size limit of their kind (AssetLimits): the address then falls back to
  // whatever else serves it. False, with no packs, when the folder is a symlink or cannot be listed.
  static bool Scan(const std::filesystem::path& folder, std::vector<PackInfo>& packs, std::string& error);

  // Opens the file at address in the pack called pack inside folder, from folder down without
  // following a symlink: what a load of a pack's address reads. bytes is its size, within kind's
  // limit. Errors as AddressResolver::OpenUnder; OutsideRoot too when folder or the pack has become
  // a symlink.
  static bool OpenFile(const std::filesystem::path& folder, const std::string& pack, std::string_view address,
                       const engine::FileKind& kind, engine::UniqueFd& fd, std::uint64_t& bytes, LoadError& error);

  // The install record in folder; none when it is missing, or when the folder cannot be opened
  // (Scan reports why). A damaged record is reported with a warning and read as empty: the packs
  // are then offered again, and nothing else is lost.
  static std::vector<InstalledPack> ReadInstalled(const std::filesystem::path& folder);

  // Replaces the install record, writing a temporary file first and renaming it over the old one,
  // so a crash leaves either the old record or the new one. Both are written inside the folder
  // opened as in Scan, never through a symlink.
  static bool WriteInstalled(const std::filesystem::path& folder, const std::vector<InstalledPack>& installed,
                             std::string& error);
};

}  // namespace catalog
