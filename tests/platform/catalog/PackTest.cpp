/*
 * Follows content packs from discovery to use: a check lists what can be installed, an update
 * installs it, and loads then serve the new files. The helpers pump each operation to its end, so
 * a test reads as a plain sequence of steps. The same address holds different text in the shipped
 * content and in a pack, so the loaded text shows which source won. Later tests cover versions,
 * restarts, damaged packs, manifests and a missing content folder.
 */
#include "tests/platform/catalog/CatalogTestFolder.h"

namespace catalog::test {
namespace {

const std::string kConst = "Assets/_Data/Json/bd_const.json";
const std::string kLevel = "Assets/_Resources/Level/Pack.asset";
const std::string kIcon = "Assets/_Resources/Icon/Pack.png";

class PackTest : public CatalogTestFolder {
 protected:
  void SetUp() override {
    CatalogTestFolder::SetUp();
    Write(content / kConst, "shipped");
    // A song pack that brings new addresses, and a patch to the installed catalog itself.
    WritePack("song_pack", "songs_extra", 1, {{kLevel, "level bytes"}, {kIcon, "icon"}});
    // This pack uses the name that the shipped content has when it carries no manifest, so it
    // overrides an existing address instead of adding one.
    WritePack("patch", "builtin", 1, {{kConst, "patched"}});
  }

  // Confirms that callback and handle report the same names. The callback writes to a local
  // variable, so the operation must finish before this returns.
  std::vector<std::string> Check(LoadStatus expected) {
    std::vector<std::string> fromCallback;
    Handle<std::vector<std::string>> handle = catalogue->CheckForCatalogUpdates(
        [&](LoadStatus, const std::vector<std::string>& names) { fromCallback = names; });
    PumpUntilDone(handle);
    EXPECT_EQ(handle.Status(), expected);
    EXPECT_EQ(*handle.Result(), fromCallback);
    catalogue->Release(handle);
    return fromCallback;
  }

  // Starts as None, so a callback that never ran cannot be mistaken for success or failure.
  LoadStatus Update(std::vector<std::string> names) {
    LoadStatus status = LoadStatus::None;
    Handle<std::vector<std::string>> handle = catalogue->UpdateCatalogs(std::move(names), [&](LoadStatus s) { status = s; });
    PumpUntilDone(handle);
    catalogue->Release(handle);
    return status;
  }

  std::uint64_t DownloadSize(const std::string& address) {
    // An arbitrary start value that is neither 0 nor a likely pack size, so a missing callback
    // shows up in the comparison.
    std::uint64_t bytes = 12345;
    PumpUntilDone(catalogue->GetDownloadSizeAsync(address, [&](std::uint64_t b) { bytes = b; }));
    return bytes;
  }

  Handle<std::string> Load(const std::string& address) {
    Handle<std::string> handle = catalogue->LoadTextAsync(address);
    PumpUntilDone(handle);
    return handle;
  }

  // Adds up every regular file below the folder, because a download size covers the whole pack and
  // not just the address asked for.
  std::uint64_t PackBytes(const std::string& folder) {
    std::uint64_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(packs / folder)) {
      if (entry.is_regular_file()) total += entry.file_size();
    }
    return total;
  }
};

// Walks one pack through its life: offered, installed, kept over a restart, then replaced by a
// newer version.
TEST_F(PackTest, NewPackIsListedThenServedAfterUpdateAndNotListedAgain) {
  MakeInitialized();
  EXPECT_EQ(DownloadSize(kConst), 0u);
  EXPECT_EQ(DownloadSize(kLevel), PackBytes("song_pack"));
  EXPECT_GT(DownloadSize(kLevel), 0u);
  EXPECT_EQ(Load(kConst).Error().code, ErrorCode::None);
  EXPECT_EQ(*Load(kConst).Result(), "shipped");
  // Before the update the address is known but not served, which is reported differently from an
  // address nobody lists.
  Handle<std::string> early = Load(kLevel);
  EXPECT_EQ(early.Error().code, ErrorCode::NotInstalled);
  EXPECT_NE(early.Error().message.find(kLevel), std::string::npos);

  EXPECT_EQ(Check(LoadStatus::Succeeded), (std::vector<std::string>{"builtin", "songs_extra"}));
  EXPECT_EQ(Update({"builtin", "songs_extra"}), LoadStatus::Succeeded);

  EXPECT_EQ(*Load(kConst).Result(), "patched");
  EXPECT_EQ(*Load(kLevel).Result(), "level bytes");
  EXPECT_EQ(DownloadSize(kLevel), 0u);
  EXPECT_TRUE(Check(LoadStatus::Succeeded).empty());

  // A restart serves the same packs and offers nothing.
  MakeInitialized();
  EXPECT_TRUE(Check(LoadStatus::Succeeded).empty());
  EXPECT_EQ(*Load(kLevel).Result(), "level bytes");

  // A newer version of a pack is offered again; until it is installed the old files are gone,
  // so the catalog falls back to what is installed (nothing, for this one).
  WritePack("song_pack", "songs_extra", 2, {{kLevel, "level v2"}});
  EXPECT_EQ(Check(LoadStatus::Succeeded), (std::vector<std::string>{"songs_extra"}));
  EXPECT_EQ(Load(kLevel).Error().code, ErrorCode::NotInstalled);
  EXPECT_EQ(Update({"songs_extra"}), LoadStatus::Succeeded);
  EXPECT_EQ(*Load(kLevel).Result(), "level v2");
}

// The check is asked for before initialisation has finished. It must wait its turn and not fail,
// and each Pump here completes one of the two.
TEST_F(PackTest, InitialiseAndCheckAskedTogetherRunInOrder) {
  AssetCatalog& catalog = Make();
  std::vector<std::string> events;
  catalog.InitializeAsync([&](LoadStatus status) { events.push_back("init " + ToText(status)); });
  catalog.CheckForCatalogUpdates([&](LoadStatus status, const std::vector<std::string>& names) {
    events.push_back("check " + ToText(status) + " " + std::to_string(names.size()));
  });
  catalog.Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"init Succeeded"}));
  catalog.Pump();
  // The 2 is the number of names offered: builtin and songs_extra.
  EXPECT_EQ(events, (std::vector<std::string>{"init Succeeded", "check Succeeded 2"}));
}

// A failed update can still have changed something: the result lists what was installed, and those
// packs serve at once.
TEST_F(PackTest, UpdateOfAnUnknownCatalogFailsButInstallsTheOthers) {
  MakeInitialized();
  Handle<std::vector<std::string>> handle = catalogue->UpdateCatalogs({"no_such", "songs_extra"}, nullptr);
  PumpUntilDone(handle);
  EXPECT_EQ(handle.Status(), LoadStatus::Failed);
  EXPECT_EQ(handle.Error().code, ErrorCode::UnknownCatalog);
  EXPECT_NE(handle.Error().message.find("no_such"), std::string::npos);
  EXPECT_EQ(*handle.Result(), (std::vector<std::string>{"songs_extra"}));
  EXPECT_EQ(*Load(kLevel).Result(), "level bytes");
}

// Mixes unreadable JSON, a folder without a manifest, addresses that leave the pack, and a garbled
// install record. Initialisation must survive them all, and the lost record simply means that
// nothing counts as installed.
TEST_F(PackTest, DamagedPacksAndRecordsAreSkippedNotFatal) {
  Write(packs / "broken/catalog.json", "{ this is not json");
  Write(packs / "no_manifest/Assets/x.txt", "x");
  Write(packs / "escaping/catalog.json",
        "{\"catalog\": \"escaping\", \"version\": 1, \"addresses\": [\"../../content/" + kConst + "\", \"Assets/link\"]}");
  std::filesystem::create_directories(packs / "escaping/Assets");
  std::filesystem::create_symlink(content / kConst, packs / "escaping/Assets/link");
  Write(packs / "installed.json", "\x01\x02 garbage");
  MakeInitialized();
  // The escaping pack keeps its name but serves nothing; the two broken ones are not packs.
  EXPECT_EQ(Check(LoadStatus::Succeeded), (std::vector<std::string>{"builtin", "escaping", "songs_extra"}));
  EXPECT_EQ(Update({"songs_extra"}), LoadStatus::Succeeded);
  EXPECT_EQ(*Load(kLevel).Result(), "level bytes");
  // NotFound although this pack is not installed: the linked address was dropped when the pack was
  // read, so it is not on offer either.
  EXPECT_EQ(Load("Assets/link").Error().code, ErrorCode::NotFound);
}

// Without a manifest the shipped files are served as they are found; with one, a file must be both
// listed and present. Each half is tested by an address that lacks the other.
TEST_F(PackTest, ManifestLimitsTheInstalledContentToWhatItLists) {
  Write(content / "catalog.json",
        "{\"catalog\": \"base\", \"version\": 4, \"addresses\": [\"" + kConst + "\", \"Assets/listed_missing.txt\"]}");
  Write(content / "Assets/unlisted.txt", "hidden");
  WritePack("older_base", "base", 3, {{kConst, "old"}});
  MakeInitialized();
  EXPECT_EQ(*Load(kConst).Result(), "shipped");
  EXPECT_EQ(Load("Assets/unlisted.txt").Error().code, ErrorCode::NotFound);
  EXPECT_EQ(Load("Assets/listed_missing.txt").Error().code, ErrorCode::NotFound);
  // Version 3 of "base" is older than the installed 4: not an update.
  EXPECT_EQ(Check(LoadStatus::Succeeded), (std::vector<std::string>{"builtin", "songs_extra"}));
}

// Packs are still read when the shipped content is gone, so the two loads differ: an address in a
// pack asks for installation, and any other reports the missing folder.
TEST_F(PackTest, MissingContentRootFailsInitialisationWithAClearError) {
  std::filesystem::remove_all(content);
  AssetCatalog& catalog = Make();
  OperationHandle init = catalog.InitializeAsync(nullptr);
  PumpUntilDone(init);
  EXPECT_EQ(init.Status(), LoadStatus::Failed);
  EXPECT_EQ(init.Error().code, ErrorCode::ContentRootMissing);
  EXPECT_EQ(Load(kConst).Error().code, ErrorCode::NotInstalled);  // only the patch pack has it
  EXPECT_EQ(Load("Assets/other.txt").Error().code, ErrorCode::ContentRootMissing);
}

}  // namespace
}  // namespace catalog::test
