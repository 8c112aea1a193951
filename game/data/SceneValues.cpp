/*
 * Loads the scene values file once, in the constructor, and hands out pointers to its sections. A
 * failed read or parse is logged and leaves loaded_ false, after which Section answers null for
 * every name.
 */
#include "game/data/SceneValues.h"

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"

namespace trilane {

SceneValues::SceneValues(const std::filesystem::path& contentRoot)
    : path_((contentRoot / "SceneValues.json").string()) {
  // The first reader registers itself before the file is read, so Instance() is set even when
  // loading fails.
  if (!instance_) instance_ = this;
  std::string text;
  engine::FileReadError readError;
  if (!engine::ReadFileBounded(path_, engine::FileLimits::kSettings, text, readError)) {
    if (readError.failure == engine::ReadFailure::Missing)
      engine::Log::Errorf("SceneValues: {0} cannot be read; every scene object keeps its built-in values", path_);
    else
      engine::Log::Errorf("SceneValues: {0}; every scene object keeps its built-in values", readError.message);
    return;
  }
  // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log::Errorf("SceneValues: {0} is not a JSON object; every scene object keeps its built-in values", path_);
    return;
  }
  root_ = std::move(parsed);
  loaded_ = true;
}

SceneValues::~SceneValues() {
  // A second reader's end must not clear the first one's registration.
  if (instance_ == this) instance_ = nullptr;
}

const nlohmann::json* SceneValues::Section(const std::string& objectName) const {
  // Silent, because the constructor has already logged why nothing was loaded.
  if (!loaded_) return nullptr;
  auto it = root_.find(objectName);
  if (it == root_.end()) {
    engine::Log::Warningf("SceneValues: {0} has no section \"{1}\"; it keeps its built-in values", path_, objectName);
    return nullptr;
  }
  if (!it->is_object()) {
    engine::Log::Warningf("SceneValues: section \"{0}\" of {1} is not an object; it keeps its built-in values",
                          objectName, path_);
    return nullptr;
  }
  return &*it;
}

}  // namespace trilane
