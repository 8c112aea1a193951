/*
 * Turns a folder's list of pictures into sprites, each pointing at regions of textures held in a
 * TextureStore. Load checks every manifest entry and either reads its picture at once or only
 * notes it in onDemand_; Place then puts what was read onto textures and fills sprites_. Acquire
 * and Release later add and drop single on-demand pictures, whose textures lie outside the shared
 * pages. textures_ holds the ids to give back at the next Load, so it has to change together with
 * sprites_. Ids mean something only in the store that made them: pass the same store to all three.
 */
#include "platform/engine/render/SpriteCatalog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/FileLimits.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/AtlasPacker.h"
#include "platform/engine/render/TextureStore.h"

namespace engine {

namespace {
// Names are relative paths of lower-case words: "ui/pill". Anything else could leave the folder.
bool ValidName(const std::string& name) {
  // A leading slash has to fail because joining an absolute path to the folder with
  // std::filesystem drops the folder. Dots fail in the loop below, so neither ".." nor an
  // extension gets through; the callers add ".png" themselves. The empty string that Load uses for
  // an entry without a name fails here as well.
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
      // Colours are summed times alpha and divided by the summed alpha afterwards. Two opaque red
      // pixels beside two clear ones give 510 / 2 = 255 red with alpha 2 / 4 * 255, rounded to
      // 128: still full red, only half as opaque.
      float sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          // The clamp matters for a source one pixel across, where 2 * x + 1 would fall outside.
          // With an odd size above one, the last row or column is left out: a width of 5 gives 2
          // pixels, covering columns 0 to 3.
          int sx = std::min(src.width - 1, 2 * x + dx), sy = std::min(src.height - 1, 2 * y + dy);
          const uint8_t* p = &src.pixels[(static_cast<size_t>(sy) * static_cast<size_t>(src.width) + static_cast<size_t>(sx)) * 4];
          float a = p[3] / 255.0f;
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      uint8_t* q = &out.pixels[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4];
      // Four clear pixels have no alpha to divide by, so they become clear black.
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
      q[3] = static_cast<uint8_t>(std::lround(sum[3] / 4 * 255));
    }
  return out;
}

// Reads and decodes one picture within the limits for pictures.
bool ReadPicture(const std::string& path, TextureData& out, std::string& error) {
  std::vector<uint8_t> bytes;
  FileReadError readError;
  if (!ReadFileBounded(path, FileLimits::kPictureFile, bytes, readError)) {
    error = readError.message;
    return false;
  }
  if (!DecodePicture(bytes.data(), bytes.size(), out.width, out.height, out.pixels, error)) {
    // The decoder sees only bytes, so the path is added here for the log line.
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Reads exactly `count` finite, non-negative numbers. A missing key succeeds only when it is not
// required, and then `out` keeps the caller's defaults; a key that is present but malformed always
// fails. `out` may be partly written on failure, so callers must drop it.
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

// `pictures` points into `pending`, so neither `pending` nor its level lists may grow before Pack
// is done. The second loop visits the shared levels in the order they were gathered and takes one
// placement for each through `next`; both loops must use the same test and order, or pictures
// would get each other's regions.
void SpriteCatalog::Place(std::vector<Pending>& pending, TextureStore& store) {
  // Large pictures (backgrounds, tracks) are drawn a few times a frame and would fill pages on
  // their own; they keep a texture each, so the pages stay small and hold the many small ones.
  auto shared = [](const TextureData& level) {
    return level.width <= kLargestShared && level.height <= kLargestShared;
  };
  std::vector<const TextureData*> pictures;
  for (const Pending& p : pending)
    for (const TextureData& level : p.levels)
      if (shared(level)) pictures.push_back(&level);
  std::vector<TextureData> pages;
  std::vector<AtlasPlacement> placements;
  AtlasPacker(pageSize_, kPagePadding).Pack(pictures, pages, placements);
  std::vector<TextureId> ids;
  for (TextureData& page : pages) {
    TextureId id = store.Create(page.width, page.height, std::move(page.pixels));
    // A refused page still enters its 0, so that a placement's page number keeps indexing `ids`
    // correctly.
    ids.push_back(id);
    if (id) textures_.insert(id);
  }
  size_t next = 0;
  for (Pending& p : pending) {
    Sprite s = p.sprite;
    bool own = false;
    bool whole = true;
    for (size_t k = 0; k < p.levels.size(); ++k) {
      AtlasPlacement at;
      TextureId id = 0;
      if (shared(p.levels[k])) {
        at = placements[next++];
        id = ids[static_cast<size_t>(at.page)];
        // With a page size of 0 nothing is meant to be packed, so a page of its own is then not
        // worth a warning.
        own = own || (at.ownPage && pageSize_ > 0);
      } else {
        // The pending pixels are not needed after this: hand them over rather than hold two copies
        // of every large picture at once.
        TextureData& big = p.levels[k];
        id = store.Create(big.width, big.height, std::move(big.pixels));
        if (id) textures_.insert(id);
      }
      const TextureData* page = store.Get(id);
      if (!page) {  // the store refused the page (said there): this size and smaller are gone
        // Without its full size a picture is dropped; when only a smaller size fails, the sizes
        // already placed are enough to draw it.
        whole = k > 0;
        // The sizes passed over still have placements. They are skipped here so that the next
        // picture starts at its own.
        for (size_t rest = k + 1; rest < p.levels.size(); ++rest)
          if (shared(p.levels[rest])) ++next;
        break;
      }
      SpriteLevel level;
      level.texture = id;
      level.width = p.levels[k].width;
      level.height = p.levels[k].height;
      const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
      // Pixels become fractions of the page: a 64 pixel wide level at x = 128 on a page 2048 wide
      // gets u = 0.0625 and a width of 0.03125.
      level.uv = {static_cast<float>(at.x) / pw, static_cast<float>(at.y) / ph, static_cast<float>(level.width) / pw,
                  static_cast<float>(level.height) / ph};
      if (k == 0) {
        s.texture = level.texture;
        s.uv = level.uv;
      } else {
        // Levels arrive from large to small, the order LevelFor relies on to stop early.
        s.smaller.push_back(level);
      }
    }
    if (!whole) {
      Log::Warningf("Picture {0}: no texture could be made for it; drawn as a shape", p.name);
      continue;
    }
    if (own)
      Log::Warningf("Picture {0} ({1} x {2}) is larger than an atlas page of {3} pixels; it keeps a texture of its own",
                    p.name, s.width, s.height, pageSize_);
    sprites_[p.name] = std::move(s);
  }
}

bool SpriteCatalog::Read(const std::string& name, const Listed& listed, Pending& p) const {
  std::string error;
  const std::string png = (std::filesystem::path(folder_) / (name + ".png")).string();
  TextureData data;
  if (!ReadPicture(png, data, error)) {
    Log::Warningf("Picture {0}: {1}; drawn as a shape", name, error);
    return false;
  }
  p.name = name;
  p.sprite.width = data.width;
  p.sprite.height = data.height;
  // One scale, taken from the width, serves both directions. A picture 400 pixels wide listed as
  // 200 units has 2 pixels per unit, so a border of 12 units becomes 24 pixels. Load has already
  // refused a width of zero.
  p.sprite.pixelsPerUnit = static_cast<float>(data.width) / listed.size[0];
  p.sprite.left = listed.border[0] * p.sprite.pixelsPerUnit;
  p.sprite.bottom = listed.border[1] * p.sprite.pixelsPerUnit;
  p.sprite.right = listed.border[2] * p.sprite.pixelsPerUnit;
  p.sprite.top = listed.border[3] * p.sprite.pixelsPerUnit;
  p.levels.push_back(std::move(data));
  // Smaller copies keep a picture drawn far smaller than itself smooth (the renderers sample
  // the nearest pixel). A large picture (a background, a track) is drawn about its own size, so
  // it keeps none: they would cost a third more of the largest pictures' memory.
  const bool large = p.levels.back().width > kLargestShared || p.levels.back().height > kLargestShared;
  // Halving goes on while both sides are at least 8: 64 x 64 adds 32, 16, 8 and 4, while 100 x 20
  // adds 50 x 10 and 25 x 5 and stops there.
  while (!large && p.levels.back().width >= 8 && p.levels.back().height >= 8)
    p.levels.push_back(HalfSize(p.levels.back()));
  return true;
}

// Calls are not counted: a second Acquire finds the sprite and does nothing, and a single Release
// frees it however many callers acquired it. After a failure the name stays in onDemand_, so a
// later call reads the file again.
bool SpriteCatalog::Acquire(const std::string& name, TextureStore& store) {
  if (sprites_.count(name)) return true;
  auto listed = onDemand_.find(name);
  if (listed == onDemand_.end()) return false;
  Pending p;
  if (!Read(name, listed->second, p)) return false;
  // A texture for each size, so that Release gives back exactly this picture's memory.
  Sprite s = p.sprite;
  std::vector<TextureId> ids;
  for (size_t k = 0; k < p.levels.size(); ++k) {
    TextureData& level = p.levels[k];
    const int w = level.width, h = level.height;
    const TextureId id = store.Create(w, h, std::move(level.pixels));
    if (!id) {
      // All sizes or none: nothing has been entered in textures_ or sprites_ yet, so the textures
      // made so far must be given back here or nobody would hold their ids.
      for (TextureId made : ids) store.Release(made);
      Log::Warningf("Picture {0}: no texture could be made for it; drawn as a shape", name);
      return false;
    }
    ids.push_back(id);
    if (k == 0) {
      s.texture = id;
      s.uv = {0, 0, 1, 1};
    } else {
      s.smaller.push_back(SpriteLevel{id, {0, 0, 1, 1}, w, h});
    }
  }
  textures_.insert(ids.begin(), ids.end());
  sprites_[name] = std::move(s);
  return true;
}

bool SpriteCatalog::Release(const std::string& name, TextureStore& store) {
  // Pictures loaded with the list may share a page with others, so releasing their textures would
  // take those pictures away too.
  if (!onDemand_.count(name)) return false;
  auto it = sprites_.find(name);
  if (it == sprites_.end()) return false;
  std::vector<TextureId> ids{it->second.texture};
  for (const SpriteLevel& level : it->second.smaller) ids.push_back(level.texture);
  for (TextureId id : ids) {
    store.Release(id);
    textures_.erase(id);
  }
  // This ends the life of the sprite: pointers that Find gave out for this name must not be used
  // afterwards.
  sprites_.erase(it);
  return true;
}

int SpriteCatalog::Load(const std::string& folder, TextureStore& store) {
  // Everything from the earlier load goes before the new list is read, so a load that fails leaves
  // an empty catalogue rather than the old pictures. Sprite pointers from Find do not outlive
  // this.
  for (TextureId id : textures_) store.Release(id);
  textures_.clear();
  sprites_.clear();
  onDemand_.clear();
  folder_ = folder;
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
  // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested next.
  nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("pictures") ||
      !manifest["pictures"].is_array()) {
    Log::Warningf("Pictures: {0} is not a list of pictures; every shape is drawn instead", manifestPath.string());
    return 0;
  }
  listRead_ = true;
  std::vector<Pending> pending;
  int index = -1;
  for (const nlohmann::json& entry : manifest["pictures"]) {
    // Counted before any `continue`, so the number in a log line is the entry's place in the list,
    // from 0.
    ++index;
    std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                           ? entry["name"].get<std::string>()
                           : std::string();
    float size[2] = {0, 0}, border[4] = {0, 0, 0, 0};
    // The size is tested before the borders are compared with it. Left plus right may equal the
    // width but not exceed it, and likewise bottom plus top the height: a width of 100 takes
    // borders of 50 and 50, not 60 and 50.
    if (!ValidName(name) || !ReadPair(entry, "size", 2, size, true) || size[0] <= 0 || size[1] <= 0 ||
        !ReadPair(entry, "border", 4, border, false) || border[0] + border[2] > size[0] ||
        border[1] + border[3] > size[1]) {
      Log::Warningf("Pictures: entry {0} of {1} is not a picture (name, size, border); left out", index,
                    manifestPath.string());
      continue;
    }
    // Entered before the file is looked for, so Find stays quiet about a listed picture whose file
    // failed. A repeat is left out even when the first entry's picture could not be read.
    if (!listed_.insert(name).second) {
      Log::Warningf("Pictures: entry {0} of {1} names {2} again; the first is kept", index, manifestPath.string(), name);
      continue;
    }
    Listed listed;
    std::copy(size, size + 2, listed.size);
    std::copy(border, border + 4, listed.border);
    if (entry.contains("onDemand") && entry["onDemand"].is_boolean() && entry["onDemand"].get<bool>()) {
      // Read when acquired; a file that is not there is said now, as for the others.
      const std::filesystem::path png = std::filesystem::path(folder) / (name + ".png");
      std::error_code ec;
      // A name without a file never enters onDemand_, so Acquire answers false for it without
      // trying to read.
      if (std::filesystem::is_regular_file(png, ec)) onDemand_[name] = listed;
      else Log::Warningf("Picture {0}: {1} is not there; drawn as a shape", name, png.string());
      continue;
    }
    Pending p;
    if (Read(name, listed, p)) pending.push_back(std::move(p));
  }
  Place(pending, store);
  // No name is in both maps at this point: on-demand entries skip Read and sprites_ was emptied
  // above.
  return static_cast<int>(sprites_.size() + onDemand_.size());
}

// Walks from large to small and stops at the first size too small in either direction. With sizes
// 256, 128 and 64, drawing at 100 x 100 picks 128, and drawing at 300 x 300 keeps the full
// picture.
SpriteLevel Sprite::LevelFor(float drawnWidth, float drawnHeight) const {
  SpriteLevel best{texture, uv, width, height};
  for (const SpriteLevel& level : smaller) {
    if (static_cast<float>(level.width) < drawnWidth || static_cast<float>(level.height) < drawnHeight) break;
    best = level;
  }
  return best;
}

const Sprite* SpriteCatalog::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  // The insert into warned_ succeeds once per name, which limits the line to one per load even if
  // a caller asks every frame.
  if (listRead_ && !listed_.count(name) && warned_.insert(name).second)
    Log::Warningf("Picture {0} is not in the list of pictures; drawn as a shape", name);
  return nullptr;
}

}  // namespace engine
