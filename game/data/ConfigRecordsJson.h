#pragma once
// Reading the content records from the scene values (JSON objects with the records' field names;
// enumerations by name or number; images as catalogue addresses). A field of the wrong type is
// logged and keeps its default (JsonFields); a list that is not an array is logged and left as
// it was; an element that is not an object is logged and skipped.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/ConfigRecords.h"
#include "game/data/JsonFields.h"
#include "platform/engine/Log.h"

namespace trilane {

void ReadRecord(const nlohmann::json& object, const std::string& where, RoleAssets& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, SceneThemeData& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, NewThemeData& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, RewardData& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, LandReward& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, LoginBonus& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, GuagualeReward& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, PushDatas& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, ChallengeLevelDatas& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, MonopolyDatas& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, PlayDiceDatas& out);
void ReadRecord(const nlohmann::json& object, const std::string& where, AtuoUIPanel& out);

// Replaces `out` with the records of the array member `name` of `fields`' object; true when the
// member was present and an array.
template <typename T>
bool ReadRecordList(JsonFields& fields, const char* name, std::vector<T>& out) {
  const nlohmann::json* list = fields.Member(name);
  if (!list) return false;
  if (!list->is_array()) {
    fields.Refuse(name, *list, "a list of records");
    return false;
  }
  std::vector<T> records;
  for (size_t i = 0; i < list->size(); ++i) {
    std::string where = fields.where() + "." + name + "[" + std::to_string(i) + "]";
    const nlohmann::json& element = (*list)[i];
    if (!element.is_object()) {
      engine::Log::Warningf("{0} is not an object; skipped", where);
      continue;
    }
    T record;
    ReadRecord(element, where, record);
    records.push_back(std::move(record));
  }
  out = std::move(records);
  return true;
}

}  // namespace trilane
