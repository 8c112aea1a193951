/*
 * Gives each error code its fixed name as text.
 */
#include "platform/catalog/LoadError.h"

namespace catalog {

std::string ToText(ErrorCode code) {
  switch (code) {
    case ErrorCode::None: return "None";
    case ErrorCode::NotInitialized: return "NotInitialized";
    case ErrorCode::InvalidAddress: return "InvalidAddress";
    case ErrorCode::OutsideRoot: return "OutsideRoot";
    case ErrorCode::NotFound: return "NotFound";
    case ErrorCode::NotInstalled: return "NotInstalled";
    case ErrorCode::ReadFailed: return "ReadFailed";
    case ErrorCode::TooLarge: return "TooLarge";
    case ErrorCode::DecodeFailed: return "DecodeFailed";
    case ErrorCode::UnknownCatalog: return "UnknownCatalog";
    case ErrorCode::PackFolderFailed: return "PackFolderFailed";
    case ErrorCode::ContentRootMissing: return "ContentRootMissing";
  }
  // Reached only by a value that is no enumerator, such as one made by a cast. With no default in
  // the switch, a compiler can warn when a new code has no case.
  return "Unknown";
}

}  // namespace catalog
