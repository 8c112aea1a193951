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
// Stateless and thread-safe.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog/LoadError.h"
#include "platform/engine/FileLimits.h"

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

  // Reads the whole file at a canonical path, at most kind.maxBytes of it (engine::ReadFdBounded):
  // TooLarge when it is over, even if it grew after it was resolved. The last part is opened
  // without following a symlink, so a file swapped for a link after it was resolved is refused.
  // ReadFailed on other errors.
  static bool ReadFile(const std::filesystem::path& file, std::string_view address, const engine::FileKind& kind,
                       std::vector<std::uint8_t>& bytes, LoadError& error);
};

}  // namespace catalog
