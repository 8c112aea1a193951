#pragma once
// The scene values file (<content root>/SceneValues.json): the tuning numbers and content lists
// that the boot and level scenes give their objects, one JSON object per scene object:
//   { "GameCacheData": { "HP": 5, ... }, "Launch": { ... } }
// The file is read once, when the reader is made. An object takes, when it is created, first the
// section the game ships with (ShippedSection: the file as built into the program), then the
// file's section over it, so that whatever the file lacks or gives in a refused form keeps the
// shipped value. A missing or malformed file, or a missing section, is logged; its objects then
// play with the shipped values alone.
//
// Start-up makes one reader before the boot scene is built and keeps it for the process:
// Instance() is set by the first reader made and cleared when it is destroyed. Main thread only.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace trilane {

class SceneValues {
 public:
  explicit SceneValues(const std::filesystem::path& contentRoot);
  ~SceneValues();
  SceneValues(const SceneValues&) = delete;
  SceneValues& operator=(const SceneValues&) = delete;

  static SceneValues* Instance() { return instance_; }

  // True when the file was read and is a JSON object.
  bool IsLoaded() const { return loaded_; }
  const std::string& path() const { return path_; }

  // The section of the scene object `objectName`; null (logged) when the file or the section is
  // missing or the section is not an object. The pointer lives as long as this reader.
  const nlohmann::json* Section(const std::string& objectName) const;
  // The same section as the game ships it; null when the shipped file has none. Lives as long as
  // this reader.
  const nlohmann::json* ShippedSection(const std::string& objectName) const;

 private:
  static inline SceneValues* instance_ = nullptr;

  std::string path_;
  nlohmann::json root_ = nlohmann::json::object();
  nlohmann::json shipped_ = nlohmann::json::object();
  bool loaded_ = false;
};

}  // namespace trilane
