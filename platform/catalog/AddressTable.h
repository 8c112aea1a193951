#pragma once
// Which file serves each address, worked out once from the installed content, the packs found and
// the install record. A table is immutable once built; the catalogue swaps in a new one after an
// initialisation, a check or an update, and loads already under way keep the table they started
// with. Resolve may therefore be called from any thread.
//
// Who serves an address, first match wins:
//   1. an installed pack that lists it (packs in order of catalog name; an overlap is warned about);
//   2. the installed content: the addresses its manifest lists, or, with no manifest, every file
//      under the content root;
//   3. otherwise, when a pack that is not installed lists it, the address is NotInstalled and its
//      download size is the pack's size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/catalog/LoadError.h"
#include "platform/catalog/Manifest.h"
#include "platform/catalog/PackFolder.h"

namespace catalog {

// The installed content as read at initialisation.
struct BuiltinContent {
  static constexpr const char* kDefaultName = "builtin";

  std::filesystem::path root;        // canonical; empty when the content root is missing
  std::optional<Manifest> manifest;  // none: every file under root belongs to one catalog
};

struct Resolution {
  std::filesystem::path file;        // the file that serves the address (canonical for the content)
  std::filesystem::path root;        // the folder the address was resolved under
  std::uint64_t bytes = 0;           // its size
  std::string catalog;               // the catalog that holds it
  std::uint64_t installBytes = 0;    // NotInstalled only: bytes to install its pack
  std::filesystem::path packFolder;  // served by a pack: the folder of packs ...
  std::string pack;                  // ... and the pack's sub-folder; empty for the content
};

class AddressTable {
 public:
  AddressTable(BuiltinContent builtin, std::vector<PackInfo> packs, std::vector<InstalledPack> installed);

  // Finds the file for address. On failure error says why; for NotInstalled, out.catalog and
  // out.installBytes name the pack that would serve it.
  bool Resolve(const std::string& address, Resolution& out, LoadError& error) const;

  // Opens the file a successful Resolve found, the way its folder requires: a pack's file from
  // the pack folder down without following a symlink, the content's file without following one
  // in its last part; TooLarge when it is over kind's limit. Errors as Resolve. Any thread.
  static bool Open(const Resolution& where, const std::string& address, const engine::FileKind& kind,
                   engine::UniqueFd& fd, LoadError& error);
  // Open, then the whole file, at most kind.maxBytes of it (AddressResolver::ReadOpened).
  static bool Read(const Resolution& where, const std::string& address, const engine::FileKind& kind,
                   std::vector<std::uint8_t>& bytes, LoadError& error);

  // Catalogs for which a pack newer than what is served now, or not served at all, was found, in
  // order of name.
  std::vector<std::string> CatalogsWithUpdates() const;

  // The best pack found for a catalog (highest version, then first folder), or null.
  const PackInfo* BestPack(const std::string& catalog) const;

  const BuiltinContent& Builtin() const { return builtin_; }
  const std::string& BuiltinName() const { return builtinName_; }
  // Catalogs served by an installed pack.
  size_t InstalledPackCount() const { return activeByCatalog_.size(); }
  const std::vector<PackInfo>& Packs() const { return packs_; }
  const std::vector<InstalledPack>& Installed() const { return installed_; }

 private:
  bool ServedVersion(const std::string& catalog, std::uint64_t& version) const;

  BuiltinContent builtin_;
  std::string builtinName_ = BuiltinContent::kDefaultName;
  std::uint64_t builtinVersion_ = 0;
  std::unordered_set<std::string> builtinAddresses_;
  std::vector<PackInfo> packs_;
  std::vector<InstalledPack> installed_;
  std::unordered_map<std::string, size_t> activePackOf_;   // address -> index in packs_
  std::unordered_map<std::string, size_t> activeByCatalog_;
  std::unordered_map<std::string, size_t> pendingPackOf_;  // address -> index in packs_
};

}  // namespace catalog
