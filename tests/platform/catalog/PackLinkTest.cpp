// Packs are read from the data folder only: a symlink anywhere from the pack folder down to a
// listed file serves nothing, whether it points out of the folder or back into it, and a folder
// swapped for a link after the scan does not lead a load out either.
#include <sys/stat.h>

#include "platform/catalog/AddressResolver.h"
#include "tests/platform/catalog/CatalogTestFolder.h"
#include "tests/support/LogCapture.h"

namespace catalog::test {
namespace {

namespace fs = std::filesystem;

const std::string kConst = "Assets/_Data/Json/bd_const.json";
const std::string kLevel = "Assets/_Resources/Level/Pack.asset";

// Sets up one honest pack plus a folder outside the pack folder with a file at the same relative
// path. The texts differ, so a load that followed a link out would return "secret" instead of
// merely failing.
class PackLinkTest : public CatalogTestFolder {
 protected:
  void SetUp() override {
    CatalogTestFolder::SetUp();
    outside = base / "outside";
    Write(content / kConst, "shipped");
    WritePack("song_pack", "songs_extra", 1, {{kLevel, "level bytes"}});
    Write(outside / kLevel, "secret");
  }

  // The handle is returned without being released, so callers can read its result or error
  // afterwards.
  Handle<std::string> Load(const std::string& address) {
    Handle<std::string> handle = catalogue->LoadTextAsync(address);
    PumpUntilDone(handle);
    return handle;
  }

  fs::path outside;
  test_support::LogCapture log;
};

// Each case is a pack of its own (folder and catalog named after the case) listing one address
// of its own, laid out with a link somewhere on the way to that address.
struct LinkCase {
  // Used as folder name, catalog name and asset file name, so a warning or a failure can be traced
  // to one case.
  std::string name;
  // Called after the folder and its manifest exist, so a case that replaces either of them must
  // remove it first.
  std::function<void(const fs::path& pack, const std::string& level, const fs::path& packs, const fs::path& outside)>
      lay;
  bool packSkipped;  // the whole pack is refused, not only the address
};

// All the packs are laid out before the catalogue starts, then checked, installed and loaded
// together, so a bad pack must not disturb its neighbours.
TEST_F(PackLinkTest, ALinkAtAnyPartOfAPackPathIsRefusedWhereverItPoints) {
  auto manifest = [](const std::string& name, const std::string& address) {
    return "{\"catalog\": \"" + name + "\", \"version\": 1, \"addresses\": [\"" + address + "\"]}";
  };
  const std::vector<LinkCase> cases = {
      {"file_out",
       [&](const fs::path& pack, const std::string& level, const fs::path&, const fs::path& out) {
         fs::create_directories((pack / level).parent_path());
         fs::create_symlink(out / kLevel, pack / level);
       },
       false},
      {"file_in",
       [&](const fs::path& pack, const std::string& level, const fs::path&, const fs::path&) {
         Write(pack / "Assets/real.asset", "inside");
         fs::create_directories((pack / level).parent_path());
         // A relative link target is resolved from the folder holding the link, here
         // Assets/_Resources/Level, so two steps up lead to Assets/real.asset within the same
         // pack.
         fs::create_symlink("../../real.asset", pack / level);
       },
       false},
      {"folder_out",
       [&](const fs::path& pack, const std::string& level, const fs::path&, const fs::path& out) {
         Write(out / level, "secret");
         fs::create_directories(pack / "Assets");
         // Here the last path component is an ordinary file and the link is a folder above it, so
         // checking the final file alone would not be enough.
         fs::create_symlink(out / "Assets/_Resources", pack / "Assets/_Resources");
       },
       false},
      {"folder_in",
       [&](const fs::path& pack, const std::string& level, const fs::path&, const fs::path&) {
         // Removing the Assets/_Resources prefix leaves Level/folder_in.asset, so the file lands
         // in Other/Level and the link below makes it reachable at its listed address.
         Write(pack / "Other" / fs::path(level).lexically_relative("Assets/_Resources"), "inside");
         fs::create_directories(pack / "Assets");
         fs::create_symlink("../Other", pack / "Assets/_Resources");
       },
       false},
      {"fifo",
       [&](const fs::path& pack, const std::string& level, const fs::path&, const fs::path&) {
         fs::create_directories((pack / level).parent_path());
         // Not a link, but not a regular file either. Opening a FIFO for reading normally blocks
         // until a writer appears, so a careless open would hang the load instead of failing it.
         ASSERT_EQ(::mkfifo((pack / level).c_str(), 0644), 0);
       },
       false},
      {"manifest_in",
       [&](const fs::path& pack, const std::string& level, const fs::path&, const fs::path&) {
         Write(pack / level, "inside");
         fs::remove(pack / "catalog.json");
         Write(pack / "real_catalog.json", manifest("manifest_in", level));
         // The target is a valid manifest in the same folder, so the link alone must be what gets
         // the pack refused.
         fs::create_symlink("real_catalog.json", pack / "catalog.json");
       },
       true},
      {"pack_out",
       [&](const fs::path& pack, const std::string& level, const fs::path&, const fs::path& out) {
         // The loop has already created a real folder here, and the link needs its name.
         fs::remove_all(pack);
         Write(out / "pack_out" / level, "secret");
         Write(out / "pack_out/catalog.json", manifest("pack_out", level));
         fs::create_symlink(out / "pack_out", pack);
       },
       true},
      {"pack_in",
       [&](const fs::path& pack, const std::string& level, const fs::path& packsFolder, const fs::path&) {
         fs::remove_all(pack);
         // The store sits inside the pack folder one level too deep to be a pack itself, so the
         // pack can be reached only through the link.
         Write(packsFolder / ".store/pack_in" / level, "inside");
         Write(packsFolder / ".store/pack_in/catalog.json", manifest("pack_in", level));
         fs::create_symlink(".store/pack_in", pack);
       },
       true},
  };
  // Starts with the honest pack from SetUp. With the five cases that keep their pack, six names
  // are expected.
  std::vector<std::string> expectedNames = {"songs_extra"};
  auto addressOf = [](const LinkCase& c) { return "Assets/_Resources/Level/" + c.name + ".asset"; };
  for (const LinkCase& c : cases) {
    fs::path pack = packs / c.name;
    Write(pack / "catalog.json", manifest(c.name, addressOf(c)));
    c.lay(pack, addressOf(c), packs, outside);
    if (!c.packSkipped) expectedNames.push_back(c.name);
  }
  // Check returns names in sorted order, while the cases are listed by kind.
  std::sort(expectedNames.begin(), expectedNames.end());

  MakeInitialized();
  std::vector<std::string> names = Check(LoadStatus::Succeeded);
  EXPECT_EQ(names, expectedNames);
  // Installing first matters: an address in a pack that is known but not installed gives
  // NotInstalled, which would hide the NotFound expected below.
  EXPECT_EQ(Update(names), LoadStatus::Succeeded);
  EXPECT_EQ(*Load(kLevel).Result(), "level bytes");  // a plain pack beside them still serves
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<std::string> handle = Load(addressOf(c));
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_EQ(handle.Error().code, ErrorCode::NotFound) << handle.Error().message;
    // The quotes around the name match the catalog or folder name itself and not the asset path,
    // where the name is followed by .asset.
    EXPECT_GE(log.Count(engine::LogLevel::Warning, {"\"" + c.name + "\""}), 1);
  }
}

// Links the pack folder itself. The pack behind it is complete and recorded as installed, so
// following the link would serve it at once, without any update.
TEST_F(PackLinkTest, APackFolderThatIsALinkLoadsNoPackAndTheBuiltInContentStillServes) {
  fs::path real = outside / "packs";
  fs::rename(packs, real);
  Write(real / "installed.json", "{\"installed\": [{\"catalog\": \"songs_extra\", \"version\": 1}]}");
  fs::create_symlink(real, packs);

  MakeInitialized();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {packs.string(), "symbolic link"}), 1);
  EXPECT_EQ(*Load(kConst).Result(), "shipped");
  // NotInstalled here would mean that the pack had been seen through the link.
  EXPECT_EQ(Load(kLevel).Error().code, ErrorCode::NotFound);  // not served, not even offered
  EXPECT_TRUE(Check(LoadStatus::Failed).empty());
  EXPECT_EQ(Update({"songs_extra"}), LoadStatus::Failed);
  EXPECT_EQ(Load(kLevel).Error().code, ErrorCode::NotFound);
  // The refused update must not write its record through the link either, not even a temporary
  // file.
  EXPECT_FALSE(fs::exists(real / "installed.json.tmp"));
}

// Neither Check nor Update runs after the swaps, so the loads rely on what was learned before them
// and the refusal has to happen when the file is opened.
TEST_F(PackLinkTest, AFolderSwappedForALinkAfterInstallServesNothingFromOutside) {
  MakeInitialized();
  EXPECT_EQ(Update({"songs_extra"}), LoadStatus::Succeeded);
  ASSERT_EQ(*Load(kLevel).Result(), "level bytes");

  fs::rename(packs / "song_pack/Assets", packs / "song_pack/.Assets_old");
  fs::create_symlink(outside / "Assets", packs / "song_pack/Assets");
  // OutsideRoot rather than NotFound: the address is still known and installed, but the way to it
  // now meets a link.
  EXPECT_EQ(Load(kLevel).Error().code, ErrorCode::OutsideRoot);

  fs::rename(packs / "song_pack", packs / ".song_pack_old");
  // The replacement is a complete pack with the same catalog name, version and address, so only
  // the link gives it away.
  Write(outside / "song_pack/catalog.json", "{\"catalog\": \"songs_extra\", \"version\": 1, \"addresses\": [\"" + kLevel + "\"]}");
  Write(outside / "song_pack" / kLevel, "secret");
  fs::create_symlink(outside / "song_pack", packs / "song_pack");
  EXPECT_EQ(Load(kLevel).Error().code, ErrorCode::OutsideRoot);
}

// The race itself, step by step: a walk that has opened a folder goes on from that folder, so a
// swap behind it changes nothing; a walk that meets the link stops there.
TEST_F(PackLinkTest, AWalkGoesOnFromTheFoldersItOpenedWhenOneIsSwappedForALink) {
  // Each folder is opened relative to the descriptor of the one before it, which is what makes the
  // walk independent of later renames.
  engine::UniqueFd packsFd, packFd, assetsFd, file;
  LoadError error;
  ASSERT_TRUE(AddressResolver::OpenFolder(packs, packsFd, error)) << error.message;
  ASSERT_TRUE(AddressResolver::OpenFolderAt(packsFd.Get(), "song_pack", packs / "song_pack", packFd, error));
  ASSERT_TRUE(AddressResolver::OpenFolderAt(packFd.Get(), "Assets", packs / "song_pack/Assets", assetsFd, error));

  // An open descriptor stays with its folder when that folder is renamed, so assetsFd now refers
  // to .Assets_old, while the name Assets leads outside.
  fs::rename(packs / "song_pack/Assets", packs / "song_pack/.Assets_old");
  fs::create_symlink(outside / "Assets", packs / "song_pack/Assets");

  std::uint64_t bytes = 0;
  std::vector<std::uint8_t> read;
  // The path is relative to Assets, so it leaves that component out; the walk continues below the
  // folder already held.
  ASSERT_TRUE(AddressResolver::OpenUnder(assetsFd.Get(), packs / "song_pack/Assets", "_Resources/Level/Pack.asset",
                                         engine::FileLimits::kChart, file, bytes, error))
      << error.message;
  ASSERT_TRUE(AddressResolver::ReadOpened(file.Get(), kLevel, "", engine::FileLimits::kChart, read, error));
  EXPECT_EQ(std::string(read.begin(), read.end()), "level bytes");
  // The size reported at opening must match what was read, 11 bytes for "level bytes".
  EXPECT_EQ(bytes, read.size());

  // Starting one folder higher, the walk still has to look up Assets by name and so meets the
  // link. The error must name the place where it stopped.
  EXPECT_FALSE(
      AddressResolver::OpenUnder(packFd.Get(), packs / "song_pack", kLevel, engine::FileLimits::kChart, file, bytes, error));
  EXPECT_EQ(error.code, ErrorCode::OutsideRoot);
  EXPECT_NE(error.message.find("song_pack/Assets"), std::string::npos) << error.message;
}

}  // namespace
}  // namespace catalog::test
