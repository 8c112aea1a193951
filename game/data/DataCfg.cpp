/*
 * Keeps the level table: Init asks ConfigLoader for the text, Apply turns it into rows, and the
 * flag that Apply sets is what hasInit reports.
 */
#include "game/data/DataCfg.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "game/data/ConfigLoader.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

constexpr const char* kTableName = "datatable_level";

// The whole text must be one number that fits: "12" gives 12, while "12a", "+5", an empty name and
// an overflowing value are refused.
bool ParseId(const std::string& text, int32_t& id) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, id);
  return !text.empty() && ec == std::errc() && p == end;
}

}  // namespace

void DataCfg::Init() {
  // The flag goes in before Load, which may finish before it returns; set afterwards, it would
  // wipe out the true from Apply.
  flags[kTableName] = false;
  ConfigLoader::Load(kTableName, [](std::optional<TextAsset> asset) {
    if (asset && Apply(asset->text)) return;
    if (asset) {
      engine::Log::Warningf("DataCfg: {0} has no usable row; trying the built-in copy", asset->source);
      std::optional<TextAsset> builtin = ConfigLoader::LoadBuiltin(kTableName);
      // Equal sources mean the text already was the built-in copy, so applying it again would fail
      // the same way.
      if (builtin && builtin->source != asset->source && Apply(builtin->text)) return;
    }
    engine::Log::Error("DataCfg: no level table could be loaded; there is no song to play");
  });
}

bool DataCfg::hasInit() {
  for (const auto& [name, loaded] : flags)
    if (!loaded) return false;
  return true;
}

bool DataCfg::Apply(std::string_view jsonText) {
  nlohmann::json table = nlohmann::json::parse(jsonText, nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    engine::Log::Error("DataCfg: the level table is not a JSON object");
    return false;
  }
  // Rows gather in a local map, so a failed table leaves the current one untouched.
  std::map<int32_t, datatable_level> rows;
  for (auto it = table.begin(); it != table.end(); ++it) {
    int32_t id = 0;
    if (!ParseId(it.key(), id)) {
      engine::Log::Warningf("DataCfg: member \"{0}\" is not a row id; skipped", it.key());
      continue;
    }
    if (!it.value().is_object()) {
      engine::Log::Warningf("DataCfg: row {0} is not an object; skipped", id);
      continue;
    }
    // "07" and "7" are both id 7; members come in name order, so "7" wins.
    rows[id] = datatable_level::FromJson(it.value(), id);
  }
  if (rows.empty()) {
    engine::Log::Error("DataCfg: the level table holds no row");
    return false;
  }
  datatable_levels = std::move(rows);
  flags[kTableName] = true;
  return true;
}

void DataCfg::Reset() {
  flags.clear();
  datatable_levels.clear();
}

}  // namespace trilane
