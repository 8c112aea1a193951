/*
 * Turns asset addresses into files below a content folder and refuses those that lead outside it,
 * are not regular files or exceed their kind's size limit. There are two routes. ResolveUnder
 * works on paths: it canonicalises the address, compares the result with the root and hands back a
 * path that ReadFile can open and check again. OpenUnder works on descriptors: it walks the
 * address one folder at a time, follows no symbolic link below its starting folder and gives back
 * an open file for ReadOpened. Both begin with IsWellFormed, and a failure comes back as false
 * with the error filled in.
 */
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
  // The three characters a, NUL, b come out as four: a, backslash, 0, b.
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

// TooLarge, naming the address, its size, the limit and the file, when size is over kind's limit.
bool WithinLimit(std::string_view address, const engine::FileKind& kind, std::uint64_t size,
                 const std::filesystem::path& shown, LoadError& error) {
  // A size equal to the limit passes; error is written only on refusal.
  if (size <= kind.maxBytes) return true;
  error = MakeError(ErrorCode::TooLarge, address,
                    engine::Format("{0} is {1} bytes, over the {2} limit for {3} ({4})", Printable(address), size,
                                   engine::ByteCountText(kind.maxBytes), kind.name, shown.string()));
  return false;
}

}  // namespace

bool AddressResolver::IsWellFormed(std::string_view address, LoadError& error) {
  auto refuse = [&](std::string_view why) {
    error = MakeError(ErrorCode::InvalidAddress, address,
                      engine::Format("Invalid asset address \"{0}\": {1}", Printable(address), why));
    return false;
  };
  // Must come first, since front() below needs a non-empty address.
  if (address.empty()) return refuse("it is empty");
  if (address.find('\0') != std::string_view::npos) return refuse("it contains a NUL character");
  if (address.find('\\') != std::string_view::npos) return refuse("it contains a backslash");
  if (address.front() == '/') return refuse("it is an absolute path");
  size_t start = 0;
  // The <= lets a trailing slash be caught: for "a/b/" the last round starts at 4, the size, and
  // finds an empty part. For "a/b" the start moves to 4, past the size of 3, and the loop ends.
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

// Compares whole path parts, not characters, so "/data/pack2" is not inside "/data/pack". The root
// itself does not count as inside. Both paths must be in the same canonical form, and root must
// have no trailing slash, whose empty last part would match no real name.
bool AddressResolver::IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *r != *p) return false;
  }
  return p != path.end();
}

// The root must already be canonical, because it is compared part by part with a canonical path. A
// symbolic link is accepted here as long as its target is still below the root. file and bytes are
// set only on success.
bool AddressResolver::ResolveUnder(const std::filesystem::path& canonicalRoot, std::string_view address,
                                   std::filesystem::path& file, std::uint64_t& bytes, LoadError& error) {
  if (!IsWellFormed(address, error)) return false;
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist, so a missing asset gets as far
  // as the NotFound answer below.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(canonicalRoot / address, ec);
  if (ec) {
    error = MakeError(ErrorCode::ReadFailed, address,
                      engine::Format("Cannot resolve asset address \"{0}\": {1}", address, ec.message()));
    return false;
  }
  // Checked after links are resolved; IsWellFormed sees only the text and cannot tell where a link
  // leads.
  if (!IsInside(canonicalRoot, canonical)) {
    error = MakeError(ErrorCode::OutsideRoot, address,
                      engine::Format("Asset address \"{0}\" leads outside its content folder {1}", address,
                                     canonicalRoot.string()));
    return false;
  }
  // A status that cannot be read, for whatever reason, is also reported as NotFound.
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
  // The file kind, and with it the limit, is chosen from the address and not from the resolved
  // path.
  if (!WithinLimit(address, AssetLimits::ForAddress(address), size, canonical, error)) return false;
  file = std::move(canonical);
  bytes = size;
  return true;
}

bool AddressResolver::OpenFile(const std::filesystem::path& file, std::string_view address,
                               const engine::FileKind& kind, engine::UniqueFd& fd, LoadError& error) {
  auto fail = [&](std::string_view why) {
    error = MakeError(ErrorCode::ReadFailed, address,
                      engine::Format("Cannot read asset \"{0}\" from {1}: {2}", address, file.string(), why));
    return false;
  };
  // Without blocking: a pipe in the file's place is refused, not waited on.
  engine::UniqueFd opened(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // O_NOFOLLOW covers the last part of the path only; links in the folders above it are still
  // followed.
  if (!opened.IsOpen()) return fail(std::strerror(errno));
  struct stat info {};
  // Type and size are taken from the open descriptor, so they describe the very file that will be
  // read, even if the path has been given to another one since it was resolved.
  if (::fstat(opened.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return fail("not a regular file");
  if (!WithinLimit(address, kind, static_cast<std::uint64_t>(info.st_size), file, error)) return false;
  // Handed over last, so a refused file leaves the caller's fd as it was.
  fd = std::move(opened);
  return true;
}

bool AddressResolver::ReadFile(const std::filesystem::path& file, std::string_view address,
                               const engine::FileKind& kind, std::vector<std::uint8_t>& bytes, LoadError& error) {
  // Cleared first, so a failed open does not leave the bytes of an earlier read behind.
  bytes.clear();
  engine::UniqueFd fd;
  return OpenFile(file, address, kind, fd, error) && ReadOpened(fd.Get(), address, file.string(), kind, bytes, error);
}

bool AddressResolver::ReadOpened(int fd, std::string_view address, const std::string& shownPath,
                                 const engine::FileKind& kind, std::vector<std::uint8_t>& bytes, LoadError& error) {
  engine::FileReadError readError;
  if (engine::ReadFdBounded(fd, std::string(address), kind, bytes, readError)) return true;
  // Translates the reader's failure into the catalogue's codes. TooLarge is possible even after
  // OpenFile's check, since a file can grow between that check and the read.
  switch (readError.failure) {
    case engine::ReadFailure::TooLarge:
      error = MakeError(ErrorCode::TooLarge, address, readError.message + " (" + shownPath + ")");
      break;
    case engine::ReadFailure::NotAFile:
      error = MakeError(ErrorCode::ReadFailed, address,
                        engine::Format("Cannot read asset \"{0}\" from {1}: not a regular file", address, shownPath));
      break;
    default: error = MakeError(ErrorCode::ReadFailed, address, readError.message + " (" + shownPath + ")");
  }
  return false;
}

namespace {

// The error of an open with O_NOFOLLOW of name in the folder at. A symlink gives ELOOP, or ENOTDIR
// when O_DIRECTORY was asked too, as anything else that is not a folder does; the entry itself
// tells them apart (for the message only: the open has already refused it).
int OpenErrno(int err, int at, const std::string& name) {
  struct stat info {};
  if ((err == ENOTDIR || err == ELOOP) && ::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    return S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
  }
  // Other errors, and entries that cannot be examined, keep the errno of the open itself.
  return err;
}

// Why an open of a pack's path failed, as the catalogue's error; err from OpenErrno. shown is the
// part that failed, file the whole path asked for.
LoadError OpenFailure(int err, std::string_view address, const std::filesystem::path& shown,
                      const std::filesystem::path& file) {
  // A link is reported as OutsideRoot without looking at where it points, so even one that stays
  // within the folder is refused.
  switch (err) {
    case ELOOP:
      return MakeError(ErrorCode::OutsideRoot, address,
                       engine::Format("Asset address \"{0}\" passes through the symbolic link {1}, which is not "
                                      "followed",
                                      Printable(address), shown.string()));
    case ENOENT:
      return MakeError(ErrorCode::NotFound, address,
                       engine::Format("No asset at address \"{0}\" (looked for {1})", Printable(address),
                                      file.string()));
    case ENOTDIR:
      return MakeError(ErrorCode::NotFound, address,
                       engine::Format("No asset at address \"{0}\": {1} is not a folder", Printable(address),
                                      shown.string()));
    default:
      return MakeError(ErrorCode::ReadFailed, address,
                       engine::Format("Cannot open {0} for asset \"{1}\": {2}", shown.string(), Printable(address),
                                      std::strerror(err)));
  }
}

// Used where a folder is opened by itself: there is no asset address, so that field stays empty
// and the message names the folder.
LoadError FolderFailure(int err, const std::filesystem::path& shown) {
  switch (err) {
    case ELOOP:
      return MakeError(ErrorCode::OutsideRoot, "",
                       engine::Format("{0} is a symbolic link, which is not followed", shown.string()));
    case ENOENT: return MakeError(ErrorCode::NotFound, "", engine::Format("{0} is missing", shown.string()));
    case ENOTDIR: return MakeError(ErrorCode::NotFound, "", engine::Format("{0} is not a folder", shown.string()));
    default:
      return MakeError(ErrorCode::ReadFailed, "",
                       engine::Format("Cannot open the folder {0}: {1}", shown.string(), std::strerror(err)));
  }
}

// O_DIRECTORY makes the open fail for anything but a folder, so a descriptor opened with these
// flags can be the starting point of openat.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

bool AddressResolver::OpenFolder(const std::filesystem::path& folder, engine::UniqueFd& fd, LoadError& error) {
  // O_NOFOLLOW holds only for the last part, and a trailing '/' would make even that one be
  // followed: name the folder without one.
  std::filesystem::path named = folder.lexically_normal();
  // "packs/a/" has an empty file name, and its parent path is "packs/a". The root "/" has no
  // relative part and is kept as it is.
  if (!named.has_filename() && named.has_relative_path()) named = named.parent_path();
  // fd is replaced even when the open fails, unlike in OpenFile and OpenUnder.
  fd.Reset(::open(named.c_str(), kFolderFlags));
  if (fd.IsOpen()) return true;
  // AT_FDCWD makes the lookup start from the working directory, as open does for a relative path.
  error = FolderFailure(OpenErrno(errno, AT_FDCWD, named.string()), named);
  return false;
}

// name should be a single path part, because O_NOFOLLOW would not stop a link in an earlier one.
// shown serves only the error message.
bool AddressResolver::OpenFolderAt(int parent, const std::string& name, const std::filesystem::path& shown,
                                   engine::UniqueFd& fd, LoadError& error) {
  fd.Reset(::openat(parent, name.c_str(), kFolderFlags));
  if (fd.IsOpen()) return true;
  error = FolderFailure(OpenErrno(errno, parent, name), shown);
  return false;
}

// For "ui/icons/a.png" this opens ui in the given folder, icons in ui, and a.png in icons. Each
// step starts from a descriptor already held, so renaming a folder or swapping it for a link
// during the walk cannot redirect the steps already taken. The caller keeps ownership of folder.
bool AddressResolver::OpenUnder(int folder, const std::filesystem::path& shownRoot, std::string_view address,
                                const engine::FileKind& kind, engine::UniqueFd& fd, std::uint64_t& bytes,
                                LoadError& error) {
  // The walk depends on this: openat ignores its folder for an absolute path, and a ".." part
  // would climb out of it.
  if (!IsWellFormed(address, error)) return false;
  engine::UniqueFd current;  // the folder reached so far; `folder` itself until the first step
  int at = folder;
  std::filesystem::path shown = shownRoot;
  const std::filesystem::path file = shownRoot / address;
  size_t start = 0;
  for (;;) {
    size_t end = address.find('/', start);
    std::string part(address.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // Grows with the walk so that an error can name the part that failed; it is never used to open
    // anything.
    shown /= part;
    // No further slash, so this part is the file itself; every successful return is made from this
    // branch.
    if (end == std::string_view::npos) {
      engine::UniqueFd opened(::openat(at, part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (!opened.IsOpen()) {
        error = OpenFailure(OpenErrno(errno, at, part), address, shown, file);
        return false;
      }
      struct stat info {};
      if (::fstat(opened.Get(), &info) != 0) {
        error = OpenFailure(errno, address, shown, file);
        return false;
      }
      // A folder or a pipe can be opened with the flags above, so the type still has to be checked
      // here.
      if (!S_ISREG(info.st_mode)) {
        error = MakeError(ErrorCode::NotFound, address,
                          engine::Format("Asset address \"{0}\" is not a file ({1})", Printable(address),
                                         shown.string()));
        return false;
      }
      const auto size = static_cast<std::uint64_t>(info.st_size);
      if (!WithinLimit(address, kind, size, shown, error)) return false;
      // fd and bytes are set only once every check has passed.
      fd = std::move(opened);
      bytes = size;
      return true;
    }
    engine::UniqueFd next(::openat(at, part.c_str(), kFolderFlags));
    if (!next.IsOpen()) {
      error = OpenFailure(OpenErrno(errno, at, part), address, shown, file);
      return false;
    }
    // Replaced only after the next folder is open, because at may be the descriptor that current
    // holds. at must then be renewed, since the old one is no longer held.
    current = std::move(next);
    at = current.Get();
    // Stays within the address, since IsWellFormed has ruled out a trailing slash.
    start = end + 1;
  }
}

}  // namespace catalog
