#pragma once
// Turns an asset address ("Assets/_Resources/Level/Name.asset") into a file under a folder, and
// refuses every address that could reach anything else.
//
// An address is a relative path of '/'-separated parts. It is refused without touching the file
// system when it is empty, starts with '/', has an empty part ("a//b", a trailing '/'), a "." or
// ".." part, a backslash or a NUL. A well-formed address is then joined to the folder and made
// canonical (symlinks resolved); when the result is not inside the folder's canonical path, the
// address is refused too, so a symlink inside the content that points out of it serves nothing.
// Addresses are case-sensitive, as the files are.
//
// Song packs come from the player's data folder and are held to a stricter rule: a file in a pack
// is opened from an open folder one path part at a time, and a symlink anywhere on the way is
// refused wherever it points (OpenUnder). Each step works on the descriptor of the folder opened
// before it, so a folder swapped for a link while a load is under way cannot lead it out.
//
// Stateless and thread-safe.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog/LoadError.h"
#include "platform/engine/FileLimits.h"
#include "platform/engine/UniqueFd.h"

namespace catalog {

class AddressResolver {
 public:
  // True when the address has the form above; otherwise error says why (InvalidAddress).
  static bool IsWellFormed(std::string_view address, LoadError& error);

  // Resolves a well-formed address under canonicalRoot (a path from std::filesystem::canonical).
  // On success file is the canonical path of an existing regular file inside the root and bytes
  // its size, within the limit for the address's kind (AssetLimits). Errors: InvalidAddress,
  // OutsideRoot, NotFound, ReadFailed (a folder on the way could not be read), TooLarge.
  static bool ResolveUnder(const std::filesystem::path& canonicalRoot, std::string_view address,
                           std::filesystem::path& file, std::uint64_t& bytes, LoadError& error);

  // True when path lies strictly inside root; both must be canonical.
  static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);

  // Opens the regular file at a canonical path (from ResolveUnder). The last part is opened
  // without following a symlink, so a file swapped for a link after it was resolved is refused,
  // and without blocking, so a pipe put in its place cannot stall the reader. TooLarge when it is
  // over kind's limit, ReadFailed on other errors.
  static bool OpenFile(const std::filesystem::path& file, std::string_view address, const engine::FileKind& kind,
                       engine::UniqueFd& fd, LoadError& error);

  // Reads the whole file at a canonical path: OpenFile, then ReadOpened within kind's limit.
  static bool ReadFile(const std::filesystem::path& file, std::string_view address, const engine::FileKind& kind,
                       std::vector<std::uint8_t>& bytes, LoadError& error);

  // Opens a folder that must be a real folder: the parts of the path above it are followed (the
  // data folder may itself be a link), its last part is not. Errors: NotFound (missing, or not a
  // folder), OutsideRoot (the last part is a symlink), ReadFailed.
  static bool OpenFolder(const std::filesystem::path& folder, engine::UniqueFd& fd, LoadError& error);

  // One step down: the folder called name inside the open folder parent, refused when it is a
  // symlink. shown is its path, for messages. Errors as OpenFolder.
  static bool OpenFolderAt(int parent, const std::string& name, const std::filesystem::path& shown,
                           engine::UniqueFd& fd, LoadError& error);

  // Opens the regular file at a well-formed address under the open folder `folder`: each folder
  // part from the one before with O_NOFOLLOW | O_DIRECTORY, the file with O_NOFOLLOW (and without
  // blocking, so a FIFO put in its place cannot stall the reader). bytes is the file's size when it
  // was opened, within kind's limit; shownRoot names the folder in messages. Errors:
  // InvalidAddress, OutsideRoot (a symlink on the way), NotFound (a part missing, or not a folder
  // or a regular file), ReadFailed, TooLarge.
  static bool OpenUnder(int folder, const std::filesystem::path& shownRoot, std::string_view address,
                        const engine::FileKind& kind, engine::UniqueFd& fd, std::uint64_t& bytes, LoadError& error);

  // Reads an open file from its current offset to its end, at most kind.maxBytes of it
  // (engine::ReadFdBounded): TooLarge when it is over, even if it grew after it was opened.
  // shownPath names it in messages. ReadFailed on other errors.
  static bool ReadOpened(int fd, std::string_view address, const std::string& shownPath, const engine::FileKind& kind,
                         std::vector<std::uint8_t>& bytes, LoadError& error);
};

}  // namespace catalog
