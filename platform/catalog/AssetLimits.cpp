/*
 * Picks a size limit from the text of an address alone, without touching the disk: the exact
 * manifest name first, then the extension, then the general limit.
 */
#include "platform/catalog/AssetLimits.h"

#include <cctype>
#include <string>

#include "platform/catalog/Manifest.h"

namespace catalog {

const engine::FileKind& AssetLimits::ForAddress(std::string_view address) {
  using engine::FileLimits;
  if (address == Manifest::kFileName) return FileLimits::kManifest;
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole address is the name. A
  // dot in a folder, as in "a.png/b", does not count as an extension.
  std::string_view name = address.substr(address.rfind('/') + 1);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return FileLimits::kOtherAsset;
  std::string extension;
  for (char c : name.substr(dot + 1)) extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "json") return FileLimits::kDataTable;
  if (extension == "asset") return FileLimits::kChart;
  if (extension == "mp3" || extension == "ogg" || extension == "wav" || extension == "flac") return FileLimits::kAudioFile;
  if (extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp" || extension == "tga" ||
      extension == "gif")
    return FileLimits::kPictureFile;
  return FileLimits::kOtherAsset;
}

}  // namespace catalog
