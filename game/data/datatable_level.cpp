/*
 * Builds one level row by reading each JSON member by name into a row that starts at its defaults,
 * then stamps it with the table key.
 */
#include "game/data/datatable_level.h"

#include "game/data/JsonFields.h"
#include "platform/engine/Log.h"

namespace trilane {

datatable_level datatable_level::FromJson(const nlohmann::json& row, int32_t key) {
  datatable_level r;
  // The key goes into the reader's label, to tell which row a message is about.
  JsonFields f(row, engine::Format("datatable_level {0}", key));
  bool hasId = f.Read("id", r.id);
  f.Read("group", r.group);
  f.Read("musicName", r.musicName);
  f.Read("artName", r.artName);
  f.Read("musicPath", r.musicPath);
  f.Read("headSprite", r.headSprite);
  f.Read("scene", r.scene);
  f.Read("baseSpeed", r.baseSpeed);
  f.Read("variableSpeed", r.variableSpeed);
  f.Read("difficultyType", r.difficultyType);
  f.Read("gold", r.gold);
  f.Read("ad", r.ad);
  f.Read("musicUnlockType", r.musicUnlockType);
  f.Read("leadInTimeDisable", r.leadInTimeDisable);
  f.Read("builtin", r.builtin);
  f.Read("disable", r.disable);
  f.Read("labelType", r.labelType);
  f.Read("musicType", r.musicType);
  f.Read("newSortId", r.newSortId);
  f.Read("endOrder", r.endOrder);
  f.Read("speedAdd", r.speedAdd);
  // Warns only if an id was read and differs: key 12 with id 21 warns and yields 12. The overwrite
  // comes afterwards so that the message can still show the id from the table.
  if (hasId && r.id != key)
    engine::Log::Warningf("datatable_level {0}: \"id\" is {1}; the member name {0} is used", key, r.id);
  r.id = key;
  return r;
}

}  // namespace trilane
