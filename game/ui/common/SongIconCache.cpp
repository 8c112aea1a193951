/*
 * Shares one texture per icon address among the panels that show it. An address stands in pending_
 * while it loads and in icons_ afterwards, taking its holders along, while placed_ separately
 * remembers what each image was last asked to show. Show records the holder and the image, then
 * paints at once, joins a load under way, or starts a size query followed by a picture load. The
 * callbacks find the cache through Instance() and must pass Awaits before they touch it. Release
 * frees the icon or abandons the load once no holder is left.
 */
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
  // The first cache made stays the shared one; a second never replaces it.
  if (instance_ == nullptr) instance_ = this;
}

SongIconCache::~SongIconCache() {
  for (auto& [address, icon] : icons_) Free(icon);
  icons_.clear();
  // Once this is null, a load that lands late finds no cache and drops its own handle.
  if (instance_ == this) instance_ = nullptr;
}

namespace {
// Drops `holder` (null: none) and every holder that has gone; true when someone is left.
bool LetGo(std::vector<engine::Ref<const engine::Behaviour>>& holders, const engine::Behaviour* holder) {
  // A gone holder is caught by the first test, so a null `holder` matches no live entry and the
  // call only clears out the gone ones.
  std::erase_if(holders, [holder](const engine::Ref<const engine::Behaviour>& h) {
    const engine::Behaviour* live = h.Get();
    return !live || live == holder;
  });
  return !holders.empty();
}

// Lists a holder once however often it asks, so a single Release undoes any number of Show calls.
void Hold(std::vector<engine::Ref<const engine::Behaviour>>& holders, const engine::Behaviour& holder) {
  LetGo(holders, nullptr);
  for (const engine::Ref<const engine::Behaviour>& h : holders)
    if (h.Get() == &holder) return;
  holders.emplace_back(&holder);
}
}  // namespace

void SongIconCache::Place(const std::string& address, engine::Image* image) {
  std::erase_if(placed_, [](const Placed& p) { return p.image.IsGone(); });
  if (!image) return;
  for (Placed& p : placed_)
    if (p.image.Get() == image) {
      // Overwriting the address is what stops an earlier request from painting: an image asked for
      // A and then B no longer matches when A lands.
      p.address = address;
      return;
    }
  placed_.push_back({engine::Ref<engine::Image>(image), address});
}

void SongIconCache::Paint(const std::string& address, const Icon& icon) {
  for (const Placed& p : placed_)
    if (engine::Image* image = p.image.Get(); image && p.address == address) image->texture = icon.texture;
}

// Clears the address as well as pruning, so that a later load of the same icon for another holder
// does not paint images left over from this one.
void SongIconCache::Forget(const std::string& address) {
  for (Placed& p : placed_)
    if (p.address == address) p.address.clear();
  // An image still showing an icon it was given before stays known, so that it goes blank when
  // that icon is freed.
  std::erase_if(placed_, [](const Placed& p) {
    const engine::Image* image = p.image.Get();
    return !image || (p.address.empty() && image->texture == 0);
  });
}

void SongIconCache::Free(Icon& icon) {
  // Any image still showing the texture goes blank, whatever it was asked to show since.
  for (const Placed& p : placed_)
    if (engine::Image* image = p.image.Get(); image && image->texture == icon.texture) image->texture = 0;
  // Released only after the loop above, so no tracked image keeps the id of a freed texture. The
  // entry in icons_ is left for the caller to erase.
  if (engine::Engine* engine = engine::Engine::Instance()) engine->textures().Release(icon.texture);
  Drop(icon.handle);
}

void SongIconCache::Show(const std::string& address, engine::Image* image, engine::Behaviour& holder,
                         const std::string& who) {
  if (auto held = icons_.find(address); held != icons_.end()) {
    Hold(held->second.holders, holder);
    Place(address, image);
    Paint(address, held->second);
    return;
  }
  if (auto waiting = pending_.find(address); waiting != pending_.end()) {
    Hold(waiting->second.holders, holder);  // the load under way paints it
    Place(address, image);
    return;
  }
  catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance();
  if (!assets) {
    engine::Log::Errorf("{0}: no asset catalogue to load {1}", who, address);
    return;
  }
  // The number tells apart two loads of one address: if request 5 is let go and the icon is asked
  // for again as 6, the answer to 5 finds 6 waiting and gives up.
  const std::uint64_t request = ++lastRequest_;
  // The entry, its holder and the image are recorded before the catalogue is asked, because the
  // callbacks look for them through Awaits.
  Pending& pending = pending_[address];
  pending.request = request;
  Hold(pending.holders, holder);
  Place(address, image);
  // The catalogue answers on later frames; the cache is looked up again then and asked whether
  // the request still stands.
  assets->GetDownloadSizeAsync(address, [address, request, who](std::uint64_t size) {
    catalog::AssetCatalog* cat = catalog::AssetCatalog::Instance();
    SongIconCache* cache = Instance();
    if (!cat || !cache || !cache->Awaits(address, request)) return;
    catalog::Handle<catalog::Picture> load = cat->LoadPictureAsync(address);
    load.OnCompleted([address, request, size, who](const catalog::Handle<catalog::Picture>& handle) {
      SongIconCache* cache = Instance();
      // Asked a second time because the holders may have left while the picture loaded. By now
      // there is a handle, which no Icon will own, so it has to be given back here.
      if (!cache || !cache->Awaits(address, request)) {
        Drop(handle);
        return;
      }
      cache->Loaded(address, handle, size, who);
    });
  });
}

// More than a query: it prunes gone holders, and when none is left it erases the pending entry and
// forgets the address.
bool SongIconCache::Awaits(const std::string& address, std::uint64_t request) {
  auto waiting = pending_.find(address);
  if (waiting == pending_.end() || waiting->second.request != request) return false;
  if (LetGo(waiting->second.holders, nullptr)) return true;
  pending_.erase(waiting);  // every holder went without letting go
  Forget(address);
  return false;
}

// Call only straight after Awaits has returned true: the pending entry is used without checking
// that it was found.
void SongIconCache::Loaded(const std::string& address, const catalog::Handle<catalog::Picture>& handle,
                           std::uint64_t size, const std::string& who) {
  auto waiting = pending_.find(address);
  // Moved out first, since erasing the entry destroys its list; the holders carry over to the icon
  // below.
  std::vector<HolderRef> holders = std::move(waiting->second.holders);
  pending_.erase(waiting);
  std::shared_ptr<catalog::Picture> picture = handle.Result();
  if (handle.Status() != catalog::LoadStatus::Succeeded || !picture) {
    catalog::LoadError error = handle.Error();
    if (size > 0)
      AnalyticsUtility::Track_Resource_Update(kLoadFailed, kIconAsset, address, static_cast<int64_t>(size), &error);
    engine::Log::Errorf("{0}: the icon {1} did not load; the picture stays", who, address);
    Drop(handle);
    // The address is now in neither map, so the next Show for it starts a fresh load.
    Forget(address);
    return;
  }
  if (size > 0) AnalyticsUtility::Track_Resource_Update(kLoadSucceeded, kIconAsset, address, static_cast<int64_t>(size), nullptr);
  Icon icon;
  icon.handle = handle;
  icon.texture = engine::Engine::Instance()->textures().Create(picture->width, picture->height, picture->rgba);
  icon.holders = std::move(holders);
  // Show starts a load only when icons_ has no entry for the address, so this inserts rather than
  // meeting an older icon.
  Icon& held = icons_.emplace(address, std::move(icon)).first->second;
  Paint(address, held);
}

// LetGo returns false when nobody is left, which is what triggers the freeing. A caller that never
// held the icon changes nothing for the live holders.
void SongIconCache::Release(const std::string& address, const engine::Behaviour& holder) {
  if (auto held = icons_.find(address); held != icons_.end() && !LetGo(held->second.holders, &holder)) {
    Free(held->second);
    icons_.erase(held);
    Forget(address);
  }
  if (auto waiting = pending_.find(address); waiting != pending_.end() && !LetGo(waiting->second.holders, &holder)) {
    pending_.erase(waiting);  // the load, when it lands, is dropped
    Forget(address);
  }
}

void SongIconCache::ReleaseAll(const engine::Behaviour& holder) {
  // The addresses are copied first because Release erases from both maps, which would break a loop
  // running over them.
  std::vector<std::string> addresses;
  for (const auto& [address, icon] : icons_) addresses.push_back(address);
  for (const auto& [address, pending] : pending_) addresses.push_back(address);
  for (const std::string& address : addresses) Release(address, holder);
}

// Answers for loaded icons only: a holder still waiting in pending_ gets false.
bool SongIconCache::Holds(const std::string& address, const engine::Behaviour& holder) const {
  auto held = icons_.find(address);
  if (held == icons_.end()) return false;
  for (const HolderRef& h : held->second.holders)
    if (h.Get() == &holder) return true;
  return false;
}

}  // namespace trilane
