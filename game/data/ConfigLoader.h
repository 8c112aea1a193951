#pragma once
// Loads the game's JSON tables ("bd_const", "datatable_level"): first through the asset catalogue
// at "Assets/_Data/Json/<name>.json", which a song pack may update; when that fails, or gives text
// that is not a JSON object, from the copy built into the game at
// <content root>/Resources/Json/<name>.json (read directly from disk).
//
// Start-up hands the loader what it works with through Configure() before the tables are asked
// for: the catalogue (not owned; it must outlive every load, and destroying it drops loads under
// way without calling back), the content root of the built-in copies, and the reporter of the
// "Resource_Update" analytics event. Tests configure a loader of their own the same way.
//
// Main thread only. Completion comes from the catalogue's Pump, so it is asynchronous; without a
// catalogue the built-in copy is read and onFinish runs before Load returns.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/catalog/LoadError.h"

namespace catalog {
class AssetCatalog;
}

namespace trilane {

struct TextAsset {
  std::string name;    // the table name asked for
  std::string source;  // where the text came from: the catalogue address or the built-in file
  std::string text;
};

// "Resource_Update": state 1 download started, 2 loaded, 3 failed; type 1 (a table); the address;
// the download size in bytes; the failure (code None unless state 3).
using ResourceUpdateReport = std::function<void(int state, int type, const std::string& address,
                                                std::uint64_t size, const catalog::LoadError& error)>;

struct ConfigLoaderSettings {
  catalog::AssetCatalog* catalog = nullptr;
  std::filesystem::path contentRoot;
  ResourceUpdateReport reportResourceUpdate;  // may be empty
};

class ConfigLoader {
 public:
  using Finish = std::function<void(std::optional<TextAsset> asset)>;
  using Settings = ConfigLoaderSettings;

  // Replaces the settings; Configure({}) returns to none (tests, end of the process).
  static void Configure(Settings settings);
  static const Settings& settings() { return settings_; }

  // Loads the table `name` and calls onFinish exactly once with its text, or with nothing when
  // neither the catalogue nor the built-in copy gives a JSON object (logged as an error).
  // "Resource_Update" is reported only when the catalogue had to download (size above 0).
  static void Load(const std::string& name, Finish onFinish);

  // "Assets/_Data/Json/" + name + ".json".
  static std::string AddressOf(const std::string& name);
  // The built-in copy, read now; nothing (logged) when it is missing or not a JSON object.
  static std::optional<TextAsset> LoadBuiltin(const std::string& name);

 private:
  static inline Settings settings_;
};

}  // namespace trilane
