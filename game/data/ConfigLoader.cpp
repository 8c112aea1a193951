/*
 * Fetches a named JSON table and hands its text to a callback. Load asks the catalogue for the
 * download size and then for the text; both steps share one PendingLoad, and FinishLoad settles
 * the outcome with either the catalogue's text or the copy that LoadBuiltin reads from disk. Text
 * from either source has to parse as a JSON object. The settings are static and read at the moment
 * of use, so Configure has to run before Load.
 */
#include "game/data/ConfigLoader.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

constexpr int kTableType = 1;

// A table is usable when it is a JSON object; both tables are. `why` says what is wrong.
bool IsJsonObject(const std::string& text, std::string& why) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing. The
  // parsed value is dropped here: the callback gets the text and parses it again.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    why = "not JSON";
    return false;
  }
  if (!parsed.is_object()) {
    why = "JSON but not an object";
    return false;
  }
  return true;
}

// What one load carries between its catalogue callbacks. Each callback holds a shared pointer to
// it, so it lives until the last one is gone; the reporter is copied in, so a later Configure does
// not change who hears about this load.
struct PendingLoad {
  std::string name;
  std::string address;
  std::uint64_t size = 0;
  bool downloadNeeded = false;
  ResourceUpdateReport report;
  ConfigLoader::Finish onFinish;

  void Report(int state, const catalog::LoadError& error) const {
    if (report) report(state, kTableType, address, size, error);
  }
};

// The end of a catalogue load: its text when usable, else the built-in copy.
void FinishLoad(const PendingLoad& load, bool succeeded, const std::string* text, const catalog::LoadError& error) {
  std::optional<TextAsset> asset;
  if (succeeded && text) {
    // State 2 speaks of the download alone and goes out before the text is checked, so a load can
    // report 2 and still end with the built-in copy.
    if (load.downloadNeeded) load.Report(2, catalog::LoadError{});
    std::string why;
    if (IsJsonObject(*text, why))
      asset = TextAsset{load.name, load.address, *text};
    else
      engine::Log::Warningf("ConfigLoader: {0} is {1}; using the built-in copy", load.address, why);
  } else {
    if (load.downloadNeeded) load.Report(3, error);
    engine::Log::Warningf("ConfigLoader: {0} did not load ({1}); using the built-in copy", load.address,
                          error.message.empty() ? std::string("no text") : error.message);
  }
  // Both a failed load and unusable text arrive here with no asset, so this one line covers both.
  if (!asset) asset = ConfigLoader::LoadBuiltin(load.name);
  if (!asset) engine::Log::Errorf("ConfigLoader: table {0} is in neither the catalogue nor the built-in copy", load.name);
  if (load.onFinish) load.onFinish(std::move(asset));
}

}  // namespace

void ConfigLoader::Configure(Settings settings) { settings_ = std::move(settings); }

std::string ConfigLoader::AddressOf(const std::string& name) { return "Assets/_Data/Json/" + name + ".json"; }

std::optional<TextAsset> ConfigLoader::LoadBuiltin(const std::string& name) {
  if (settings_.contentRoot.empty()) {
    engine::Log::Errorf("ConfigLoader: no content root is set; there is no built-in copy of {0}", name);
    return std::nullopt;
  }
  std::filesystem::path file = settings_.contentRoot / "Resources" / "Json" / (name + ".json");
  std::string text;
  engine::FileReadError readError;
  if (!engine::ReadFileBounded(file, engine::FileLimits::kDataTable, text, readError)) {
    engine::Log::Errorf("ConfigLoader: the built-in copy cannot be used: {0}", readError.message);
    return std::nullopt;
  }
  std::string why;
  if (!IsJsonObject(text, why)) {
    engine::Log::Errorf("ConfigLoader: the built-in copy {0} is {1}", file.string(), why);
    return std::nullopt;
  }
  // The source is the file path, not the catalogue address; DataCfg::Init compares it to tell
  // whether the built-in copy has already been tried.
  return TextAsset{name, file.string(), std::move(text)};
}

// Every call into the catalogue is here: the download size, then the text load, released once its
// text is copied out.
void ConfigLoader::Load(const std::string& name, Finish onFinish) {
  auto load = std::make_shared<PendingLoad>();
  load->name = name;
  load->address = AddressOf(name);
  load->report = settings_.reportResourceUpdate;
  load->onFinish = std::move(onFinish);

  catalog::AssetCatalog* cat = settings_.catalog;
  if (!cat) {
    engine::Log::Warningf("ConfigLoader: no asset catalogue; {0} comes from the built-in copy", name);
    std::optional<TextAsset> asset = LoadBuiltin(name);
    if (!asset) engine::Log::Errorf("ConfigLoader: table {0} has no built-in copy either", name);
    if (load->onFinish) load->onFinish(std::move(asset));
    return;
  }
  cat->GetDownloadSizeAsync(load->address, [load, cat](std::uint64_t bytes) {
    // The size is stored before any report because Report sends it. With 0 bytes states 1, 2 and 3
    // all stay silent; with 5000 the load reports 1, then 2 or 3.
    load->size = bytes;
    load->downloadNeeded = bytes > 0;
    if (load->downloadNeeded) load->Report(1, catalog::LoadError{});
    catalog::Handle<std::string> text = cat->LoadTextAsync(load->address);
    text.OnCompleted([load, cat](const catalog::Handle<std::string>& done) {
      // The shared pointer and the copied error are taken before Release, because FinishLoad uses
      // both after the handle has been given back.
      std::shared_ptr<std::string> result = done.Result();
      bool ok = done.Status() == catalog::LoadStatus::Succeeded && result;
      catalog::LoadError error = done.Error();
      cat->Release(done);
      FinishLoad(*load, ok, result.get(), error);
    });
  });
}

}  // namespace trilane
