#include "game/ui/common/SongIconCache.h"

#include <algorithm>

#include "game/services/AnalyticsUtility.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"

namespace trilane {

namespace {
// The analytics' resource report: its states and the kind of asset an icon is.
constexpr int kLoadSucceeded = 2;
constexpr int kLoadFailed = 3;
constexpr int kIconAsset = 2;

void Drop(const catalog::Handle<catalog::Picture>& handle) {
  catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance();
  if (assets && handle.IsValid()) assets->Release(handle);
}
}  // namespace

SongIconCache::SongIconCache() {
  if (instance_ == nullptr) instance_ = this;
}

SongIconCache::~SongIconCache() {
  for (auto& [address, icon] : icons_) Free(icon);
  icons_.clear();
  if (instance_ == this) instance_ = nullptr;
}

void SongIconCache::Put(Icon& icon, engine::Image* image) {
  if (!image) return;
  image->texture = icon.texture;
  icon.users.emplace_back(image);
}

void SongIconCache::Free(Icon& icon) {
  for (const engine::Ref<engine::Image>& user : icon.users)
    if (engine::Image* image = user.Get(); image && image->texture == icon.texture) image->texture = 0;
  if (engine::Engine* engine = engine::Engine::Instance()) engine->textures().Release(icon.texture);
  Drop(icon.handle);
}

void SongIconCache::Show(const std::string& address, engine::Image* image, engine::Behaviour& holder,
                         const std::string& who) {
  if (auto held = icons_.find(address); held != icons_.end()) {
    Icon& icon = held->second;
    if (std::find(icon.holders.begin(), icon.holders.end(), &holder) == icon.holders.end()) icon.holders.push_back(&holder);
    Put(icon, image);
    return;
  }
  catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance();
  if (!assets) {
    engine::Log::Errorf("{0}: no asset catalogue to load {1}", who, address);
    return;
  }
  // The catalogue answers on later frames; the cache is looked up again then, and the holder
  // asked whether it still lives.
  const engine::Ref<engine::Behaviour> live(&holder);
  const engine::Ref<engine::Image> target(image);
  assets->GetDownloadSizeAsync(address, [live, address, target, who](std::uint64_t size) {
    catalog::AssetCatalog* cat = catalog::AssetCatalog::Instance();
    if (live.IsGone() || !cat) return;
    catalog::Handle<catalog::Picture> load = cat->LoadPictureAsync(address);
    load.OnCompleted([live, address, target, size, who](const catalog::Handle<catalog::Picture>& handle) {
      SongIconCache* cache = Instance();
      if (!cache || live.IsGone()) {
        Drop(handle);
        return;
      }
      // An image that went with its object while the icon loaded is left out; the icon is held.
      cache->Loaded(address, handle, size, target.Get(), live, who);
    });
  });
}

void SongIconCache::Loaded(const std::string& address, const catalog::Handle<catalog::Picture>& handle,
                           std::uint64_t size, engine::Image* image, const engine::Ref<engine::Behaviour>& holder,
                           const std::string& who) {
  std::shared_ptr<catalog::Picture> picture = handle.Result();
  if (handle.Status() != catalog::LoadStatus::Succeeded || !picture) {
    catalog::LoadError error = handle.Error();
    if (size > 0)
      AnalyticsUtility::Track_Resource_Update(kLoadFailed, kIconAsset, address, static_cast<int64_t>(size), &error);
    engine::Log::Errorf("{0}: the icon {1} did not load; the picture stays", who, address);
    Drop(handle);
    return;
  }
  if (size > 0) AnalyticsUtility::Track_Resource_Update(kLoadSucceeded, kIconAsset, address, static_cast<int64_t>(size), nullptr);
  auto held = icons_.find(address);
  if (held == icons_.end()) {
    Icon icon;
    icon.handle = handle;
    icon.texture = engine::Engine::Instance()->textures().Create(picture->width, picture->height, picture->rgba);
    held = icons_.emplace(address, std::move(icon)).first;
  } else {
    Drop(handle);  // a second load of a held icon: the first one is kept
  }
  Icon& icon = held->second;
  const engine::Behaviour* owner = holder.Get();
  if (std::find(icon.holders.begin(), icon.holders.end(), owner) == icon.holders.end()) icon.holders.push_back(owner);
  Put(icon, image);
}

void SongIconCache::Release(const std::string& address, const engine::Behaviour& holder) {
  auto held = icons_.find(address);
  if (held == icons_.end()) return;
  std::vector<const engine::Behaviour*>& holders = held->second.holders;
  std::erase(holders, &holder);
  if (!holders.empty()) return;
  Free(held->second);
  icons_.erase(held);
}

void SongIconCache::ReleaseAll(const engine::Behaviour& holder) {
  std::vector<std::string> addresses;
  for (const auto& [address, icon] : icons_)
    if (std::find(icon.holders.begin(), icon.holders.end(), &holder) != icon.holders.end()) addresses.push_back(address);
  for (const std::string& address : addresses) Release(address, holder);
}

bool SongIconCache::Holds(const std::string& address, const engine::Behaviour& holder) const {
  auto held = icons_.find(address);
  return held != icons_.end() &&
         std::find(held->second.holders.begin(), held->second.holders.end(), &holder) != held->second.holders.end();
}

}  // namespace trilane
