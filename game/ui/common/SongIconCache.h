#pragma once
// SongIconCache: the songs' icons, each loaded through the asset catalogue and decoded into one
// texture that every panel showing it shares. A panel (the holder) asks for an icon on an image;
// the icon stays while any holder holds it, and when the last one lets go its texture and asset
// are freed and the images still showing it go blank.
//
// A holder asking for an icon holds it from that moment, while it loads too: letting go before
// the load lands cancels the request, and the image is left as it was. An image shows the icon it
// was last asked to show; an earlier request that lands later holds its icon without painting it.
// The cache keeps one entry per image, and forgets an image once it has gone with its object.
//
// What holders must do: let go of their icons (ReleaseAll) in their OnDestroy, or earlier with
// Release. Holders are held through Ref handles, so one that goes without letting go is never
// taken for a later object in the same memory; its icons are let go at the cache's next call for
// them. The program's GameHost makes the one cache (Instance()); it is freed before the
// catalogue and the engine. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/catalog/Handle.h"
#include "platform/catalog/Picture.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Image.h"

namespace trilane {

class SongIconCache {
 public:
  SongIconCache();
  ~SongIconCache();
  SongIconCache(const SongIconCache&) = delete;
  SongIconCache& operator=(const SongIconCache&) = delete;
  static SongIconCache* Instance() { return instance_; }

  // Puts the icon at `address` on `image` (null: only holds it) for `holder`: at once when it is
  // held, else once the catalogue has loaded it. A failed load leaves the image as it was, logged
  // with `who` (the holder's class); a pack's download size is reported as the catalogue's other
  // loads are.
  void Show(const std::string& address, engine::Image* image, engine::Behaviour& holder, const std::string& who);
  // `holder` lets go of the icon; the last holder's release frees it.
  void Release(const std::string& address, const engine::Behaviour& holder);
  void ReleaseAll(const engine::Behaviour& holder);
  bool Holds(const std::string& address, const engine::Behaviour& holder) const;
  // The images the cache keeps an entry for, one each.
  std::size_t ImagesTracked() const { return placed_.size(); }

 private:
  using HolderRef = engine::Ref<const engine::Behaviour>;
  struct Icon {
    catalog::Handle<catalog::Picture> handle;
    engine::TextureId texture = 0;
    std::vector<HolderRef> holders;
  };
  // A load in flight: the request it answers and who waits for it.
  struct Pending {
    std::uint64_t request = 0;
    std::vector<HolderRef> holders;
  };
  // An image and the icon it was last asked to show.
  struct Placed {
    engine::Ref<engine::Image> image;
    std::string address;
  };
  // Whether the load answering `request` for `address` is still wanted.
  bool Awaits(const std::string& address, std::uint64_t request);
  void Loaded(const std::string& address, const catalog::Handle<catalog::Picture>& handle, std::uint64_t size,
              const std::string& who);
  void Place(const std::string& address, engine::Image* image);
  void Paint(const std::string& address, const Icon& icon);
  void Forget(const std::string& address);  // no one waits for the icon any more
  void Free(Icon& icon);

  std::map<std::string, Icon> icons_;
  std::map<std::string, Pending> pending_;
  std::vector<Placed> placed_;
  std::uint64_t lastRequest_ = 0;
  static inline SongIconCache* instance_ = nullptr;
};

}  // namespace trilane
