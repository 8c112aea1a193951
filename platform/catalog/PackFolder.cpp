/*
 * Finds packs as sub-folders of the pack folder, opens files inside them and keeps the record of
 * installed versions. A scan opens the pack folder once, lists it, and reads each pack relative to
 * that one descriptor. Trouble with a single pack, address or record entry is logged and skipped,
 * while trouble with the pack folder itself fails the scan. The record is read leniently but
 * replaced as a whole.
 */
#include "platform/catalog/PackFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/catalog/AddressResolver.h"
#include "platform/catalog/AssetLimits.h"
#include "platform/engine/Log.h"

namespace catalog {

namespace {

// False means the pack is to be skipped, and the reason has already been logged here. The pack
// argument is filled only after the manifest has parsed.
bool ReadPack(int packsFd, const std::filesystem::path& folder, const std::string& name, PackInfo& pack) {
  std::filesystem::path root = folder / name;
  LoadError error;
  engine::UniqueFd packFd;
  if (!AddressResolver::OpenFolderAt(packsFd, name, root, packFd, error)) {
    engine::Log::Warningf("Pack \"{0}\" skipped: {1}", name, error.message);
    return false;
  }
  std::string source = (root / Manifest::kFileName).string();
  engine::UniqueFd manifestFd;
  std::uint64_t manifestBytes = 0;
  std::vector<std::uint8_t> text;
  if (!AddressResolver::OpenUnder(packFd.Get(), root, Manifest::kFileName, engine::FileLimits::kManifest, manifestFd,
                                  manifestBytes, error) ||
      !AddressResolver::ReadOpened(manifestFd.Get(), Manifest::kFileName, source, engine::FileLimits::kManifest, text,
                                   error)) {
    engine::Log::Warningf("Pack \"{0}\" has no readable {1}; skipped ({2})", name, Manifest::kFileName, error.message);
    return false;
  }
  std::string why;
  Manifest manifest;
  if (!Manifest::Parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), source, manifest,
                       why)) {
    engine::Log::Warningf("Pack \"{0}\" skipped: {1}", name, why);
    return false;
  }
  pack.folder = name;
  pack.packFolder = folder;
  pack.root = root;
  // The size starts with the manifest and grows by each file kept: a manifest of 200 bytes with
  // files of 1000 and 3000 gives 4200. A file that does not open adds nothing.
  pack.bytes = manifestBytes;
  std::vector<std::string> present;
  for (std::string& address : manifest.addresses) {
    engine::UniqueFd file;
    std::uint64_t bytes = 0;
    // Opened only to check the address and learn the size; the descriptor is dropped at the end of
    // each turn.
    if (!AddressResolver::OpenUnder(packFd.Get(), root, address, AssetLimits::ForAddress(address), file, bytes, error)) {
      engine::Log::Warningf("Pack \"{0}\": {1}; the address is left out", name, error.message);
      continue;
    }
    pack.bytes += bytes;
    present.push_back(std::move(address));
  }
  // From here on the manifest names only the files that opened, in their listed order.
  manifest.addresses = std::move(present);
  pack.manifest = std::move(manifest);
  return true;
}

// The names of the pack folder's sub-folders, in order. Symlinks are left out with a warning:
// a pack is a real folder inside the pack folder.
bool ListPacks(int packsFd, const std::filesystem::path& folder, std::vector<std::string>& names, std::string& error) {
  // The directory stream takes over the descriptor it is given and closes it in closedir. It gets
  // a duplicate, so packsFd stays open for fstatat below and for reading the packs afterwards.
  int listFd = ::dup(packsFd);
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (!dir) {
    if (listFd >= 0) ::close(listFd);
    error = engine::Format("Cannot list pack folder {0}: {1}", folder.string(), std::strerror(errno));
    return false;
  }
  // readdir returns null both at the end and on an error, and only errno tells them apart. It is
  // therefore cleared before each call, again at the foot of the loop because the calls in the
  // body may set it.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    // Drops "." and "..", and with them any other name that starts with a dot.
    if (name.empty() || name.front() == '.') continue;
    struct stat info {};
    // Looks at the entry itself, so a link to a folder shows up as a link and not as a folder.
    if (::fstatat(packsFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    if (S_ISLNK(info.st_mode)) {
      engine::Log::Warningf("Pack \"{0}\" skipped: {1} is a symbolic link, which is not followed", name,
                            (folder / name).string());
    } else if (S_ISDIR(info.st_mode)) {
      names.push_back(std::move(name));
    }
    errno = 0;
  }
  // Saved first, because closedir may change errno.
  int listError = errno;
  ::closedir(dir);
  if (listError != 0) {
    error = engine::Format("Cannot list pack folder {0}: {1}", folder.string(), std::strerror(listError));
    return false;
  }
  // readdir promises no order; sorting makes the same folder give the same list on each scan.
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

// An empty path or a folder that does not exist is a success with no packs. A folder that is there
// but cannot be opened or listed is a failure, also with no packs.
bool PackFolder::Scan(const std::filesystem::path& folder, std::vector<PackInfo>& packs, std::string& error) {
  packs.clear();
  if (folder.empty()) return true;
  engine::UniqueFd packsFd;
  LoadError openError;
  if (!AddressResolver::OpenFolder(folder, packsFd, openError)) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing and is reported, not taken for a missing folder.
    if (openError.code == ErrorCode::NotFound && !std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) {
      return true;
    }
    error = engine::Format("Pack folder refused, no packs are loaded: {0}", openError.message);
    return false;
  }
  std::vector<std::string> names;
  if (!ListPacks(packsFd.Get(), folder, names, error)) return false;
  for (const std::string& name : names) {
    PackInfo pack;
    if (ReadPack(packsFd.Get(), folder, name, pack)) packs.push_back(std::move(pack));
  }
  return true;
}

// Walks down from the pack folder again on each call instead of relying on the last scan, so a
// pack folder or pack changed since then is checked afresh.
bool PackFolder::OpenFile(const std::filesystem::path& folder, const std::string& pack, std::string_view address,
                          const engine::FileKind& kind, engine::UniqueFd& fd, std::uint64_t& bytes,
                          LoadError& error) {
  engine::UniqueFd packsFd;
  engine::UniqueFd packFd;
  std::filesystem::path root = folder / pack;
  if (!AddressResolver::OpenFolder(folder, packsFd, error) ||
      !AddressResolver::OpenFolderAt(packsFd.Get(), pack, root, packFd, error)) {
    // A failure on the way down concerns a folder, so the error is reworded to name the asset and
    // the pack. Its code is kept for callers that branch on it.
    error.address = std::string(address);
    error.message = engine::Format("Cannot serve asset \"{0}\" from pack \"{1}\": {2}", address, pack, error.message);
    return false;
  }
  return AddressResolver::OpenUnder(packFd.Get(), root, address, kind, fd, bytes, error);
}

// Has no error result: what cannot be read is missing from the list, at the cost of packs being
// offered again.
std::vector<InstalledPack> PackFolder::ReadInstalled(const std::filesystem::path& folder) {
  std::vector<InstalledPack> installed;
  if (folder.empty()) return installed;
  std::filesystem::path file = folder / kInstalledFileName;
  engine::UniqueFd packsFd;
  engine::UniqueFd fd;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> bytes;
  LoadError readError;
  if (!AddressResolver::OpenFolder(folder, packsFd, readError)) return installed;
  if (!AddressResolver::OpenUnder(packsFd.Get(), folder, kInstalledFileName, engine::FileLimits::kRecord, fd, size,
                                  readError) ||
      !AddressResolver::ReadOpened(fd.Get(), kInstalledFileName, file.string(), engine::FileLimits::kRecord, bytes,
                                   readError)) {
    std::error_code ec;
    // A missing record is normal before the first install and stays silent. Another error, or a
    // link whose target is gone, is worth a warning.
    if (readError.code != ErrorCode::NotFound || std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
      engine::Log::Warningf("Install record unreadable, packs will be offered again: {0}", readError.message);
    }
    return installed;
  }
  nlohmann::json root = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  auto list = root.is_object() ? root.find("installed") : root.end();
  if (root.is_discarded() || !root.is_object() || list == root.end() || !list->is_array()) {
    engine::Log::Warningf("Install record {0} is damaged; packs will be offered again", file.string());
    return installed;
  }
  for (const nlohmann::json& entry : *list) {
    auto name = entry.is_object() ? entry.find("catalog") : entry.end();
    auto version = entry.is_object() ? entry.find("version") : entry.end();
    if (name == entry.end() || !name->is_string() || version == entry.end() || !version->is_number_unsigned()) {
      engine::Log::Warningf("Install record {0}: skipped a malformed entry", file.string());
      continue;
    }
    std::string catalogName = name->get<std::string>();
    // The last entry for a catalog wins: A 2, B 1, A 3 gives B 1, A 3. Each catalog is therefore
    // in the result at most once.
    std::erase_if(installed, [&](const InstalledPack& p) { return p.catalog == catalogName; });
    installed.push_back({std::move(catalogName), version->get<std::uint64_t>()});
  }
  return installed;
}

// Writes a temporary file, syncs it, then renames it over the record, so a failure before the
// rename leaves the old record as it was. Nothing is merged from the old record: the caller must
// pass the full list.
bool PackFolder::WriteInstalled(const std::filesystem::path& folder, const std::vector<InstalledPack>& installed,
                                std::string& error) {
  // A sorted copy, so the order of the caller's list does not show in the file.
  std::vector<InstalledPack> sorted = installed;
  std::sort(sorted.begin(), sorted.end(),
            [](const InstalledPack& a, const InstalledPack& b) { return a.catalog < b.catalog; });
  nlohmann::json list = nlohmann::json::array();
  for (const InstalledPack& pack : sorted) list.push_back({{"catalog", pack.catalog}, {"version", pack.version}});
  std::string text = nlohmann::json{{"installed", list}}.dump(2) + "\n";

  std::filesystem::path target = folder / kInstalledFileName;
  const std::string temporary = std::string(kInstalledFileName) + ".tmp";
  auto fail = [&](const std::string& why) {
    error = engine::Format("Cannot write install record {0}: {1}", target.string(), why);
    return false;
  };
  engine::UniqueFd packsFd;
  LoadError openError;
  if (!AddressResolver::OpenFolder(folder, packsFd, openError)) return fail(openError.message);
  const int dir = packsFd.Get();
  // O_TRUNC clears what an interrupted run may have left under this name. O_NOFOLLOW makes the
  // open fail when the name is a symbolic link, instead of writing to its target.
  int fd = ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    // A write may take fewer bytes than asked: if 300 of 500 go out, the next turn writes 200 from
    // offset 300. An interrupted call is simply repeated.
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      // Copied before close and unlinkat, which may change errno.
      std::string why = std::strerror(errno);
      ::close(fd);
      ::unlinkat(dir, temporary.c_str(), 0);
      return fail(why);
    }
    done += static_cast<size_t>(wrote);
  }
  // Must come before the rename; otherwise a crash could leave the new name on a file whose
  // content never reached the disk.
  bool synced = ::fsync(fd) == 0;
  std::string why = synced ? std::string() : std::strerror(errno);
  // The file is closed whatever fsync said, but a close error is reported only when the sync went
  // well, so the first reason is kept.
  if (::close(fd) != 0 && synced) {
    synced = false;
    why = std::strerror(errno);
  }
  if (!synced) {
    ::unlinkat(dir, temporary.c_str(), 0);
    return fail(why);
  }
  // Both names are in the same folder, so the rename swaps the record in one step: a reader finds
  // the old record or the new one, not a part of either.
  if (::renameat(dir, temporary.c_str(), dir, kInstalledFileName) != 0) {
    why = std::strerror(errno);
    ::unlinkat(dir, temporary.c_str(), 0);
    return fail(why);
  }
  return true;
}

}  // namespace catalog
