#pragma once
// The user's pack folder (the game passes "<data folder>/packs"): each sub-folder is one song pack
// with its own "catalog.json" and the files it lists, laid out by address. Beside the packs the
// catalogue keeps "installed.json", the record of which catalog versions were installed, so a
// restart serves the same packs and a check does not offer them again.
//
// Packs are served in place: installing records a version, it copies nothing. A pack whose
// recorded version is no longer in the folder (removed or replaced) stops being served.
//
// Stateless; called on worker threads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/catalog/Manifest.h"

namespace catalog {

struct PackInfo {
  std::string folder;            // the sub-folder's name
  std::filesystem::path root;    // its canonical path
  Manifest manifest;             // addresses: only those whose files exist inside the pack
  std::unordered_map<std::string, std::filesystem::path> files;  // address -> canonical file
  std::uint64_t bytes = 0;       // size to install: the manifest and every listed file
};

struct InstalledPack {
  std::string catalog;
  std::uint64_t version = 0;
};

class PackFolder {
 public:
  static constexpr const char* kInstalledFileName = "installed.json";

  // Finds every pack in folder, in order of folder name. A missing folder (or an empty path) holds
  // no packs and is not an error. Sub-folders whose names start with '.', that leave the folder
  // through a symlink, or whose manifest is missing or malformed are skipped with a warning, as
  // are listed addresses whose files are missing or over the size limit of their kind
  // (AssetLimits): the address then falls back to whatever else serves it. False only when the
  // folder cannot be listed.
  static bool Scan(const std::filesystem::path& folder, std::vector<PackInfo>& packs, std::string& error);

  // The install record in folder; none when it is missing. A damaged record is reported with a
  // warning and read as empty: the packs are then offered again, and nothing else is lost.
  static std::vector<InstalledPack> ReadInstalled(const std::filesystem::path& folder);

  // Replaces the install record, writing a temporary file first and renaming it over the old one,
  // so a crash leaves either the old record or the new one.
  static bool WriteInstalled(const std::filesystem::path& folder, const std::vector<InstalledPack>& installed,
                             std::string& error);
};

}  // namespace catalog
