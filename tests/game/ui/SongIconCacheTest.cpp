// The song icons that panels share: one texture per icon whoever shows it, kept while anyone holds
// it, and loads that finish after their image or their holder has gone.
#include <filesystem>
#include <memory>
#include <vector>

#include "game/ui/common/SongIconCache.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Image.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

namespace fs = std::filesystem;

// Drives the host's icon cache through showing, releasing and destroying, with a small catalogue
// of two PNG files behind it. Show asks for an icon on behalf of a holder and an optional image,
// and a load lands once the test calls Pump, so whatever stands between the two happens during the
// load. Frames is separate from Pump and frees destroyed objects. Holder has no behaviour of its
// own: it stands for a panel whose life the cache follows. The tests then look at the image's
// texture, the texture store, the holds and the number of tracked images.
struct Holder : engine::Behaviour {};

class SongIcons : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    fs::path content = fs::path(folder_.Path()) / "content";
    fs::create_directories(content / "Assets/_Resources/Icon");
    // Two by two pixels of four bytes each make the 16 bytes given here.
    ASSERT_TRUE(engine::WritePng((content / "Assets/_Resources/Icon/Song1.png").string(), 2, 2,
                                 std::vector<uint8_t>(16, 200)));
    ASSERT_TRUE(engine::WritePng((content / "Assets/_Resources/Icon/Song2.png").string(), 2, 2,
                                 std::vector<uint8_t>(16, 90)));
    assets_ = std::make_unique<catalog::AssetCatalog>(catalog::CatalogSettings{content, {}, 1, 1u << 20});
    catalog::OperationHandle init = assets_->InitializeAsync(nullptr);
    // Initialisation is asynchronous as well and needs pumping before any icon can be asked for.
    Pump();
    ASSERT_TRUE(init.IsDone());
  }
  void TearDown() override {
    host_.reset();  // the cache lets go of its assets before the catalogue goes
    assets_.reset();
    UITest::TearDown();
  }
  // Ten rounds, since a load may take more than one step to reach its image. Tests that expect a
  // finished load rely on this being enough.
  void Pump() {
    for (int i = 0; i < 10; ++i) assets_->Pump();
  }
  engine::Image* NewImage(const char* name) {
    return engine::GameObject::Create(name, nullptr)->AddComponent<engine::Image>();
  }
  Holder* NewHolder(const char* name) { return engine::GameObject::Create(name, nullptr)->AddComponent<Holder>(); }
  SongIconCache& Icons() { return host_->icons(); }

  const std::string key_ = "Assets/_Resources/Icon/Song1.png";
  const std::string other_ = "Assets/_Resources/Icon/Song2.png";
  std::unique_ptr<catalog::AssetCatalog> assets_;
};

// The hold belongs to the holder, not to the image: after Home releases, its image A keeps the
// texture because Offer still holds the icon. The last release clears both images to 0 and frees
// the texture, so no image is left with a dead id.
TEST_F(SongIcons, PanelsShareOneTextureUntilTheLastLetsGo) {
  Holder* home = NewHolder("Home");
  Holder* offer = NewHolder("Offer");
  engine::Image* a = NewImage("A");
  engine::Image* b = NewImage("B");
  Icons().Show(key_, a, *home, "Home");
  Pump();
  ASSERT_NE(a->texture, 0u);
  Icons().Show(key_, b, *offer, "Offer");
  EXPECT_EQ(b->texture, a->texture) << "held: shown at once, decoded once";
  EXPECT_EQ(assets_->PendingCount(), 0u);

  const engine::TextureId texture = a->texture;
  Icons().Release(key_, *home);
  EXPECT_EQ(a->texture, texture) << "the offer still holds it";
  EXPECT_NE(engine_->textures().Get(texture), nullptr);
  Icons().Release(key_, *offer);
  EXPECT_EQ(a->texture, 0u);
  EXPECT_EQ(b->texture, 0u);
  EXPECT_EQ(engine_->textures().Get(texture), nullptr);
}

TEST_F(SongIcons, ImageGoneDuringTheLoadIsLeftOutAndTheIconStillHeld) {
  Holder* home = NewHolder("Home");
  engine::Image* image = NewImage("Gone");
  Icons().Show(key_, image, *home, "Home");
  // Destroy marks the object and the next frame frees it, so the frame must run before Pump for
  // the load to meet an image that has gone.
  engine::GameObject::Destroy(image->gameObject());
  Frames(1, 1.0 / 60);  // the image is freed before the load lands
  Pump();
  EXPECT_TRUE(Icons().Holds(key_, *home));
}

TEST_F(SongIcons, HolderGoneDuringTheLoadLeavesNothingBehind) {
  Holder* home = NewHolder("Home");
  engine::Image* image = NewImage("Image");
  Icons().Show(key_, image, *home, "Home");
  engine::GameObject::Destroy(home->gameObject());
  Frames(1, 1.0 / 60);
  Pump();
  // The image outlives its holder here, yet it must stay empty: with no holder left, nothing would
  // ever release a texture given to it.
  EXPECT_EQ(image->texture, 0u);
  EXPECT_TRUE(engine_->textures().all().empty());
  EXPECT_EQ(assets_->PendingCount(), 0u) << "nothing is left loading";
}

TEST_F(SongIcons, HolderLetsGoOfEverythingAtOnce) {
  Holder* home = NewHolder("Home");
  // A null image holds the icon without showing it anywhere.
  Icons().Show(key_, nullptr, *home, "Home");
  Pump();
  ASSERT_TRUE(Icons().Holds(key_, *home));
  Icons().ReleaseAll(*home);
  EXPECT_FALSE(Icons().Holds(key_, *home));
  EXPECT_TRUE(engine_->textures().all().empty());
}

TEST_F(SongIcons, ReleasedWhileLoadingLeavesTheImageAloneAndHoldsNothing) {
  Holder* home = NewHolder("Home");
  engine::Image* image = NewImage("Image");
  Icons().Show(key_, image, *home, "Home");
  Icons().Release(key_, *home);
  Pump();
  EXPECT_EQ(image->texture, 0u);
  EXPECT_FALSE(Icons().Holds(key_, *home));
  EXPECT_TRUE(engine_->textures().all().empty());
  // The release has to drop the waiting image too, or the finished load would still find it and
  // set its texture.
  EXPECT_EQ(Icons().ImagesTracked(), 0u);

  Icons().Show(key_, image, *home, "Home");  // asked again, the icon loads as ever
  Pump();
  EXPECT_NE(image->texture, 0u);
  EXPECT_TRUE(Icons().Holds(key_, *home));
}

TEST_F(SongIcons, AnImageShowsTheIconItWasLastGiven) {
  Holder* home = NewHolder("Home");
  // Loaded beforehand, so that the later Show of this icon takes effect at once, while the request
  // for the other is still under way.
  Icons().Show(other_, nullptr, *home, "Home");
  Pump();
  engine::Image* image = NewImage("Image");
  Icons().Show(key_, image, *home, "Home");    // still loading ...
  Icons().Show(other_, image, *home, "Home");  // ... when a held one replaces it
  const engine::TextureId later = image->texture;
  ASSERT_NE(later, 0u);
  Pump();
  EXPECT_EQ(image->texture, later) << "the earlier request landed over the later one";
  EXPECT_TRUE(Icons().Holds(key_, *home)) << "the holder asked for it, so it is held all the same";

  // The image is cleared because this is the icon it shows now; the other one is still held but
  // does not take its place.
  Icons().Release(other_, *home);
  EXPECT_EQ(image->texture, 0u) << "the icon it showed has gone";
}

TEST_F(SongIcons, AnImageShownOverAndOverKeepsOneEntry) {
  Holder* home = NewHolder("Home");
  engine::Image* image = NewImage("Image");
  for (int i = 0; i < 5; ++i) {
    Icons().Show(key_, image, *home, "Home");
    Pump();
    Icons().Show(other_, image, *home, "Home");
    Pump();
  }
  // Ten calls with two keys leave one entry: a new Show for an image replaces its earlier one.
  // Otherwise the list would grow each time a panel is refreshed.
  EXPECT_EQ(Icons().ImagesTracked(), 1u);
  engine::GameObject::Destroy(image->gameObject());
  Frames(1, 1.0 / 60);
  // The count is taken after a Show for another image, by which time the freed image's entry must
  // have been dropped; keeping it would give 2.
  Icons().Show(key_, NewImage("Next"), *home, "Home");
  EXPECT_EQ(Icons().ImagesTracked(), 1u) << "a gone image is forgotten";
}

}  // namespace
}  // namespace trilane::test
