#include "platform/catalog/AddressResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/catalog/AssetLimits.h"
#include "platform/engine/BoundedRead.h"
#include "platform/engine/Format.h"

namespace catalog {

namespace {

LoadError MakeError(ErrorCode code, std::string_view address, std::string message) {
  return LoadError{code, std::move(message), std::string(address)};
}

// The address as it may be shown in a message: a NUL would cut a log line short.
std::string Printable(std::string_view address) {
  std::string out;
  for (char c : address) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool AddressResolver::IsWellFormed(std::string_view address, LoadError& error) {
  auto refuse = [&](std::string_view why) {
    error = MakeError(ErrorCode::InvalidAddress, address,
                      engine::Format("Invalid asset address \"{0}\": {1}", Printable(address), why));
    return false;
  };
  if (address.empty()) return refuse("it is empty");
  if (address.find('\0') != std::string_view::npos) return refuse("it contains a NUL character");
  if (address.find('\\') != std::string_view::npos) return refuse("it contains a backslash");
  if (address.front() == '/') return refuse("it is an absolute path");
  size_t start = 0;
  while (start <= address.size()) {
    size_t end = address.find('/', start);
    if (end == std::string_view::npos) end = address.size();
    std::string_view part = address.substr(start, end - start);
    if (part.empty()) return refuse("it has an empty path part");
    if (part == "..") return refuse("it contains \"..\"");
    if (part == ".") return refuse("it contains \".\"");
    start = end + 1;
  }
  return true;
}

bool AddressResolver::IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *r != *p) return false;
  }
  return p != path.end();
}

bool AddressResolver::ResolveUnder(const std::filesystem::path& canonicalRoot, std::string_view address,
                                   std::filesystem::path& file, std::uint64_t& bytes, LoadError& error) {
  if (!IsWellFormed(address, error)) return false;
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(canonicalRoot / address, ec);
  if (ec) {
    error = MakeError(ErrorCode::ReadFailed, address,
                      engine::Format("Cannot resolve asset address \"{0}\": {1}", address, ec.message()));
    return false;
  }
  if (!IsInside(canonicalRoot, canonical)) {
    error = MakeError(ErrorCode::OutsideRoot, address,
                      engine::Format("Asset address \"{0}\" leads outside its content folder {1}", address,
                                     canonicalRoot.string()));
    return false;
  }
  std::filesystem::file_status status = std::filesystem::status(canonical, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = MakeError(ErrorCode::NotFound, address,
                      engine::Format("No asset at address \"{0}\" (looked for {1})", address, canonical.string()));
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = MakeError(ErrorCode::NotFound, address,
                      engine::Format("Asset address \"{0}\" is not a file ({1})", address, canonical.string()));
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(canonical, ec);
  if (ec) {
    error = MakeError(ErrorCode::ReadFailed, address,
                      engine::Format("Cannot read the size of \"{0}\": {1}", address, ec.message()));
    return false;
  }
  const engine::FileKind& kind = AssetLimits::ForAddress(address);
  if (size > kind.maxBytes) {
    error = MakeError(ErrorCode::TooLarge, address,
                      engine::Format("{0} is {1} bytes, over the {2} limit for {3} ({4})", address,
                                     static_cast<std::uint64_t>(size), engine::ByteCountText(kind.maxBytes), kind.name,
                                     canonical.string()));
    return false;
  }
  file = std::move(canonical);
  bytes = size;
  return true;
}

bool AddressResolver::ReadFile(const std::filesystem::path& file, std::string_view address,
                               const engine::FileKind& kind, std::vector<std::uint8_t>& bytes, LoadError& error) {
  bytes.clear();
  auto fail = [&](std::string_view why) {
    error = MakeError(ErrorCode::ReadFailed, address,
                      engine::Format("Cannot read asset \"{0}\" from {1}: {2}", address, file.string(), why));
    return false;
  };
  // Without blocking: a pipe in the file's place is refused, not waited on.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  engine::FileReadError readError;
  bool read = engine::ReadFdBounded(fd, std::string(address), kind, bytes, readError);
  ::close(fd);
  if (read) return true;
  if (readError.failure == engine::ReadFailure::TooLarge) {
    error = MakeError(ErrorCode::TooLarge, address, readError.message + " (" + file.string() + ")");
    return false;
  }
  if (readError.failure == engine::ReadFailure::NotAFile) return fail("not a regular file");
  error = MakeError(ErrorCode::ReadFailed, address, readError.message + " (" + file.string() + ")");
  return false;
}

}  // namespace catalog
