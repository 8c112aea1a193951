#include "platform/engine/render/SpriteCatalog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/FileLimits.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/TextureStore.h"

namespace engine {

namespace {
// Names are relative paths of lower-case words: "ui/pill". Anything else could leave the folder.
bool ValidName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/')) return false;
  return true;
}

// Half the size (at least one pixel), each pixel the mean of the two by two it covers, weighted
// by their alpha so that clear pixels lend no colour to the edge.
TextureData HalfSize(const TextureData& src) {
  TextureData out;
  out.width = std::max(1, src.width / 2);
  out.height = std::max(1, src.height / 2);
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          int sx = std::min(src.width - 1, 2 * x + dx), sy = std::min(src.height - 1, 2 * y + dy);
          const uint8_t* p = &src.pixels[(static_cast<size_t>(sy) * static_cast<size_t>(src.width) + static_cast<size_t>(sx)) * 4];
          float a = p[3] / 255.0f;
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      uint8_t* q = &out.pixels[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
      q[3] = static_cast<uint8_t>(std::lround(sum[3] / 4 * 255));
    }
  return out;
}

bool ReadPair(const nlohmann::json& j, const char* key, int count, float* out, bool required) {
  if (!j.contains(key)) return !required;
  const nlohmann::json& a = j[key];
  if (!a.is_array() || static_cast<int>(a.size()) != count) return false;
  for (int i = 0; i < count; ++i) {
    if (!a[static_cast<size_t>(i)].is_number()) return false;
    out[i] = a[static_cast<size_t>(i)].get<float>();
    if (!std::isfinite(out[i]) || out[i] < 0) return false;
  }
  return true;
}
}  // namespace

int SpriteCatalog::Load(const std::string& folder, TextureStore& store) {
  for (auto& [name, sprite] : sprites_) {
    store.Release(sprite.texture);
    for (const SpriteLevel& level : sprite.smaller) store.Release(level.texture);
  }
  sprites_.clear();
  listed_.clear();
  warned_.clear();
  listRead_ = false;

  const std::filesystem::path manifestPath = std::filesystem::path(folder) / "pictures.json";
  std::string text;
  FileReadError readError;
  if (!ReadFileBounded(manifestPath, FileLimits::kManifest, text, readError)) {
    Log::Warningf("Pictures: {0}; every shape is drawn instead", readError.message);
    return 0;
  }
  nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("pictures") ||
      !manifest["pictures"].is_array()) {
    Log::Warningf("Pictures: {0} is not a list of pictures; every shape is drawn instead", manifestPath.string());
    return 0;
  }
  listRead_ = true;
  int index = -1;
  for (const nlohmann::json& entry : manifest["pictures"]) {
    ++index;
    std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                           ? entry["name"].get<std::string>()
                           : std::string();
    float size[2] = {0, 0}, border[4] = {0, 0, 0, 0};
    if (!ValidName(name) || !ReadPair(entry, "size", 2, size, true) || size[0] <= 0 || size[1] <= 0 ||
        !ReadPair(entry, "border", 4, border, false) || border[0] + border[2] > size[0] ||
        border[1] + border[3] > size[1]) {
      Log::Warningf("Pictures: entry {0} of {1} is not a picture (name, size, border); left out", index,
                    manifestPath.string());
      continue;
    }
    if (!listed_.insert(name).second) {
      Log::Warningf("Pictures: entry {0} of {1} names {2} again; the first is kept", index, manifestPath.string(), name);
      continue;
    }
    std::string error;
    const std::string png = (std::filesystem::path(folder) / (name + ".png")).string();
    TextureId id = store.LoadFile(png, error);
    if (!id) {
      Log::Warningf("Picture {0}: {1}; drawn as a shape", name, error);
      continue;
    }
    const TextureData* data = store.Get(id);
    Sprite s;
    s.texture = id;
    s.width = data->width;
    s.height = data->height;
    s.pixelsPerUnit = static_cast<float>(data->width) / size[0];
    s.left = border[0] * s.pixelsPerUnit;
    s.bottom = border[1] * s.pixelsPerUnit;
    s.right = border[2] * s.pixelsPerUnit;
    s.top = border[3] * s.pixelsPerUnit;
    TextureData level = *data;
    while (level.width >= 8 && level.height >= 8) {
      level = HalfSize(level);
      TextureId smaller = store.Create(level.width, level.height, level.pixels);
      if (!smaller) break;
      s.smaller.push_back({smaller, level.width, level.height});
    }
    sprites_[name] = s;
  }
  return static_cast<int>(sprites_.size());
}

SpriteLevel Sprite::LevelFor(float drawnWidth, float drawnHeight) const {
  SpriteLevel best{texture, width, height};
  for (const SpriteLevel& level : smaller) {
    if (static_cast<float>(level.width) < drawnWidth || static_cast<float>(level.height) < drawnHeight) break;
    best = level;
  }
  return best;
}

const Sprite* SpriteCatalog::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  if (listRead_ && !listed_.count(name) && warned_.insert(name).second)
    Log::Warningf("Picture {0} is not in the list of pictures; drawn as a shape", name);
  return nullptr;
}

}  // namespace engine
