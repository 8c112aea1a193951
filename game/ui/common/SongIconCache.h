#pragma once
// SongIconCache: the songs' icons, each loaded through the asset catalogue and decoded into one
// texture that every panel showing it shares. A panel (the holder) asks for an icon on an image;
// the icon stays while any holder holds it, and when the last one lets go its texture and asset
// are freed and the images still showing it go blank.
//
// Holders are compared by identity: a holder lets go of all its icons before it is destroyed
// (ReleaseAll in its OnDestroy). Images are held through Ref handles, so an image destroyed with
// its object is simply forgotten. A load whose holder has gone by the time it finishes is
// dropped. The program's GameHost makes the one cache (Instance()); it is freed before the
// catalogue and the engine. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "platform/catalog/Handle.h"
#include "platform/catalog/Picture.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/DrawList.h"

namespace engine {
class Image;
}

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

 private:
  struct Icon {
    catalog::Handle<catalog::Picture> handle;
    engine::TextureId texture = 0;
    std::vector<engine::Ref<engine::Image>> users;  // images that were given it
    std::vector<const engine::Behaviour*> holders;
  };
  void Loaded(const std::string& address, const catalog::Handle<catalog::Picture>& handle, std::uint64_t size,
              engine::Image* image, const engine::Ref<engine::Behaviour>& holder, const std::string& who);
  static void Put(Icon& icon, engine::Image* image);
  static void Free(Icon& icon);

  std::map<std::string, Icon> icons_;
  static inline SongIconCache* instance_ = nullptr;
};

}  // namespace trilane
