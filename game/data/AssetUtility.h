#pragma once
// Catalogue addresses of the game's assets, built from a bare asset name (a song's musicPath,
// a table's name).
#include <string>

namespace trilane {

class AssetUtility {
 public:
  static std::string GetDateTablePath(const std::string& assetName) { return "Assets/_Data/Json/" + assetName + ".json"; }
  static std::string GetLevelPath(const std::string& assetName) { return "Assets/_Resources/Level/" + assetName + ".asset"; }
  static std::string GetMusicClipPath(const std::string& assetName) {
    return "Assets/_Resources/MusicClip/" + assetName + ".mp3";
  }
  static std::string GetMusicIconPath(const std::string& assetName) { return "Assets/_Resources/Icon/" + assetName + ".png"; }
};

}  // namespace trilane
