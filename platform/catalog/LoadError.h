#pragma once
// What went wrong with a catalogue operation: a code a caller can branch on, a message a person can
// read (it always names the address or file concerned), and the address asked for (empty for
// operations that have none, such as a catalog check).
#include <string>

namespace catalog {

enum class ErrorCode {
  None,
  NotInitialized,   // asked before InitializeAsync completed
  InvalidAddress,   // empty, absolute, "..", ".", empty part, backslash or NUL: never looked up
  OutsideRoot,      // resolves (through a symlink) outside its folder, or meets a symlink in a pack
  NotFound,         // no catalog holds the address, or its file is missing or not a regular file
  NotInstalled,     // only a pack that is not installed holds it: UpdateCatalogs first
  ReadFailed,       // the file exists but could not be read
  TooLarge,         // the file is over the size limit for its kind (AssetLimits)
  DecodeFailed,     // the decoder refused the bytes
  UnknownCatalog,   // UpdateCatalogs named a catalog that no pack provides
  PackFolderFailed, // the pack folder could not be listed or the install record not written
  ContentRootMissing,
};

struct LoadError {
  ErrorCode code = ErrorCode::None;
  std::string message;
  std::string address;

  bool IsError() const { return code != ErrorCode::None; }
};

// The code's name as written above ("NotFound"), for log lines and analytics.
std::string ToText(ErrorCode code);

}  // namespace catalog
