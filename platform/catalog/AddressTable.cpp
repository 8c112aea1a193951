/*
 * Works out in the constructor which pack serves an address, then answers lookups without changing
 * anything. The constructor first maps the addresses of installed packs, then those of packs that
 * could be installed; the second step asks CatalogsWithUpdates, which needs the first step's
 * activeByCatalog_. Resolve consults those maps and the installed content and fills a Resolution,
 * and the static Open and Read work from that Resolution without the table. The maps hold indexes
 * into packs_, so its order must stay as it was given.
 */
#include "platform/catalog/AddressTable.h"

#include <algorithm>
#include <map>

#include "platform/catalog/AddressResolver.h"
#include "platform/catalog/AssetLimits.h"
#include "platform/engine/Log.h"

namespace catalog {

AddressTable::AddressTable(BuiltinContent builtin, std::vector<PackInfo> packs, std::vector<InstalledPack> installed)
    : builtin_(std::move(builtin)), packs_(std::move(packs)), installed_(std::move(installed)) {
  // Without a manifest the name stays BuiltinContent::kDefaultName and the version 0, so a pack
  // for that catalog with version 1 or more counts as an update.
  if (builtin_.manifest) {
    builtinName_ = builtin_.manifest->catalog;
    builtinVersion_ = builtin_.manifest->version;
    builtinAddresses_.insert(builtin_.manifest->addresses.begin(), builtin_.manifest->addresses.end());
  }

  // The installed version of a catalog is served by the first pack folder holding exactly it.
  std::map<std::string, size_t> active;  // ordered by catalog name: the order of precedence
  // A record with no pack at exactly its version activates nothing: with version 3 recorded and
  // packs at 2 and 4, the catalog is left to the content or to the pending packs.
  for (const InstalledPack& record : installed_) {
    for (size_t i = 0; i < packs_.size(); ++i) {
      if (packs_[i].manifest.catalog == record.catalog && packs_[i].manifest.version == record.version) {
        active.emplace(record.catalog, i);
        break;
      }
    }
  }
  for (const auto& [name, index] : active) {
    activeByCatalog_.emplace(name, index);
    for (const std::string& address : packs_[index].manifest.addresses) {
      auto [it, added] = activePackOf_.emplace(address, index);
      if (!added) {
        engine::Log::Warningf("Address \"{0}\" is in installed catalogs \"{1}\" and \"{2}\"; \"{1}\" serves it", address,
                              packs_[it->second].manifest.catalog, name);
      }
    }
  }

  // Needs activeByCatalog_ filled above, or catalogs already served by a pack would be listed as
  // updates.
  for (const std::string& name : CatalogsWithUpdates()) {
    // BestPack cannot return null here because the names come from packs_; subtracting the start
    // of the array turns its pointer into an index.
    size_t best = static_cast<size_t>(BestPack(name) - packs_.data());
    for (const std::string& address : packs_[best].manifest.addresses) {
      if (!activePackOf_.contains(address)) pendingPackOf_.emplace(address, best);
    }
  }
}

const PackInfo* AddressTable::BestPack(const std::string& catalog) const {
  const PackInfo* best = nullptr;
  for (const PackInfo& pack : packs_) {
    // The strict comparison keeps the earlier pack on a tie: versions 2, 3, 3 give the pack at
    // index 1.
    if (pack.manifest.catalog == catalog && (!best || pack.manifest.version > best->manifest.version)) best = &pack;
  }
  return best;
}

bool AddressTable::ServedVersion(const std::string& catalog, std::uint64_t& version) const {
  auto it = activeByCatalog_.find(catalog);
  if (it != activeByCatalog_.end()) {
    version = packs_[it->second].manifest.version;
    return true;
  }
  // With the content folder missing its catalog is not served, so a pack of that name counts as an
  // update whatever its version.
  if (catalog == builtinName_ && !builtin_.root.empty()) {
    version = builtinVersion_;
    return true;
  }
  return false;
}

std::vector<std::string> AddressTable::CatalogsWithUpdates() const {
  std::vector<std::string> names;
  for (const PackInfo& pack : packs_) {
    const std::string& name = pack.manifest.catalog;
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    std::uint64_t served = 0;
    if (!ServedVersion(name, served) || BestPack(name)->manifest.version > served) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool AddressTable::Open(const Resolution& where, const std::string& address, const engine::FileKind& kind,
                        engine::UniqueFd& fd, LoadError& error) {
  if (where.pack.empty()) return AddressResolver::OpenFile(where.file, address, kind, fd, error);
  std::uint64_t bytes = 0;
  return PackFolder::OpenFile(where.packFolder, where.pack, address, kind, fd, bytes, error);
}

bool AddressTable::Read(const Resolution& where, const std::string& address, const engine::FileKind& kind,
                        std::vector<std::uint8_t>& bytes, LoadError& error) {
  engine::UniqueFd fd;
  return Open(where, address, kind, fd, error) &&
         AddressResolver::ReadOpened(fd.Get(), address, where.file.string(), kind, bytes, error);
}

bool AddressTable::Resolve(const std::string& address, Resolution& out, LoadError& error) const {
  out = Resolution{};
  if (!AddressResolver::IsWellFormed(address, error)) return false;

  auto active = activePackOf_.find(address);
  if (active != activePackOf_.end()) {
    const PackInfo& pack = packs_[active->second];
    out.catalog = pack.manifest.catalog;
    out.root = pack.root;
    out.file = pack.root / address;
    out.packFolder = pack.packFolder;
    out.pack = pack.folder;
    engine::UniqueFd fd;
    // Opened to prove the file is there and to get its size; the descriptor is not handed out, so
    // Open repeats the walk later. A failure here is final and does not fall back to the content.
    return PackFolder::OpenFile(pack.packFolder, pack.folder, address, AssetLimits::ForAddress(address), fd, out.bytes,
                                error);
  }

  bool listed = !builtin_.manifest || builtinAddresses_.contains(address);
  if (listed && !builtin_.root.empty()) {
    out.catalog = builtinName_;
    out.root = builtin_.root;
    if (AddressResolver::ResolveUnder(builtin_.root, address, out.file, out.bytes, error)) return true;
    // Just a missing file may be answered by a pending pack; an address refused for another reason
    // fails at once.
    if (error.code != ErrorCode::NotFound || !pendingPackOf_.contains(address)) return false;
  }

  auto pending = pendingPackOf_.find(address);
  if (pending != pendingPackOf_.end()) {
    const PackInfo& pack = packs_[pending->second];
    out.catalog = pack.manifest.catalog;
    out.root = pack.root;
    out.installBytes = pack.bytes;
    error = LoadError{ErrorCode::NotInstalled,
                      engine::Format("Asset \"{0}\" is in pack \"{1}\" (catalog \"{2}\" version {3}), which is not "
                                     "installed yet",
                                     address, pack.folder, pack.manifest.catalog, pack.manifest.version),
                      address};
    return false;
  }

  if (builtin_.root.empty()) {
    error = LoadError{ErrorCode::ContentRootMissing,
                      engine::Format("No asset at address \"{0}\": the content folder is missing", address), address};
  } else {
    error = LoadError{ErrorCode::NotFound, engine::Format("No catalog holds the asset address \"{0}\"", address),
                      address};
  }
  return false;
}

}  // namespace catalog
