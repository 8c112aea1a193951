#include "platform/catalog/PackFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/catalog/AddressResolver.h"
#include "platform/engine/Log.h"

namespace catalog {

namespace {

bool ReadPack(const std::filesystem::path& canonicalFolder, const std::string& name, PackInfo& pack) {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::canonical(canonicalFolder / name, ec);
  if (ec || !AddressResolver::IsInside(canonicalFolder, root)) {
    engine::Log::Warningf("Pack \"{0}\" leads outside the pack folder {1}; skipped", name, canonicalFolder.string());
    return false;
  }
  std::string source = (root / Manifest::kFileName).string();
  std::filesystem::path manifestFile;
  std::uint64_t manifestBytes = 0;
  LoadError error;
  std::vector<std::uint8_t> text;
  if (!AddressResolver::ResolveUnder(root, Manifest::kFileName, manifestFile, manifestBytes, error) ||
      !AddressResolver::ReadFile(manifestFile, Manifest::kFileName, engine::FileLimits::kManifest, text, error)) {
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
  pack.root = root;
  pack.bytes = manifestBytes;
  std::vector<std::string> present;
  for (std::string& address : manifest.addresses) {
    std::filesystem::path file;
    std::uint64_t bytes = 0;
    if (!AddressResolver::ResolveUnder(root, address, file, bytes, error)) {
      engine::Log::Warningf("Pack \"{0}\": {1}; the address is left out", name, error.message);
      continue;
    }
    pack.bytes += bytes;
    pack.files.emplace(address, std::move(file));
    present.push_back(std::move(address));
  }
  manifest.addresses = std::move(present);
  pack.manifest = std::move(manifest);
  return true;
}

}  // namespace

bool PackFolder::Scan(const std::filesystem::path& folder, std::vector<PackInfo>& packs, std::string& error) {
  packs.clear();
  if (folder.empty()) return true;
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (!std::filesystem::exists(status)) return true;
  if (!std::filesystem::is_directory(status)) {
    error = engine::Format("Pack folder {0} is not a folder", folder.string());
    return false;
  }
  std::filesystem::path canonicalFolder = std::filesystem::canonical(folder, ec);
  if (ec) {
    error = engine::Format("Cannot open pack folder {0}: {1}", folder.string(), ec.message());
    return false;
  }
  std::vector<std::string> names;
  std::filesystem::directory_iterator it(canonicalFolder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code typeError;
    if (!std::filesystem::is_directory(it->path(), typeError)) continue;
    names.push_back(std::move(name));
  }
  if (ec) {
    error = engine::Format("Cannot list pack folder {0}: {1}", folder.string(), ec.message());
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    PackInfo pack;
    if (ReadPack(canonicalFolder, name, pack)) packs.push_back(std::move(pack));
  }
  return true;
}

std::vector<InstalledPack> PackFolder::ReadInstalled(const std::filesystem::path& folder) {
  std::vector<InstalledPack> installed;
  if (folder.empty()) return installed;
  std::filesystem::path file = folder / kInstalledFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return installed;
  std::vector<std::uint8_t> bytes;
  LoadError readError;
  if (!AddressResolver::ReadFile(file, kInstalledFileName, engine::FileLimits::kRecord, bytes, readError)) {
    engine::Log::Warningf("Install record unreadable, packs will be offered again: {0}", readError.message);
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
    std::erase_if(installed, [&](const InstalledPack& p) { return p.catalog == catalogName; });
    installed.push_back({std::move(catalogName), version->get<std::uint64_t>()});
  }
  return installed;
}

bool PackFolder::WriteInstalled(const std::filesystem::path& folder, const std::vector<InstalledPack>& installed,
                                std::string& error) {
  std::vector<InstalledPack> sorted = installed;
  std::sort(sorted.begin(), sorted.end(),
            [](const InstalledPack& a, const InstalledPack& b) { return a.catalog < b.catalog; });
  nlohmann::json list = nlohmann::json::array();
  for (const InstalledPack& pack : sorted) list.push_back({{"catalog", pack.catalog}, {"version", pack.version}});
  std::string text = nlohmann::json{{"installed", list}}.dump(2) + "\n";

  std::filesystem::path target = folder / kInstalledFileName;
  std::filesystem::path temporary = folder / (std::string(kInstalledFileName) + ".tmp");
  auto fail = [&](const std::string& why) {
    error = engine::Format("Cannot write install record {0}: {1}", target.string(), why);
    return false;
  };
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(temporary.c_str());
      return fail(why);
    }
    done += static_cast<size_t>(wrote);
  }
  bool synced = ::fsync(fd) == 0;
  std::string why = synced ? std::string() : std::strerror(errno);
  if (::close(fd) != 0 && synced) {
    synced = false;
    why = std::strerror(errno);
  }
  if (!synced) {
    ::unlink(temporary.c_str());
    return fail(why);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(temporary.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace catalog
