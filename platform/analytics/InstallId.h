#pragma once
// The game's pseudonymous install id: a random UUID (version 4) drawn the first time the game runs
// with a data folder and kept in "install_id" there. It stands in for the phone SDKs' device id;
// no hardware identifier is ever read, so the id says nothing about the machine and a new data
// folder is a new install.
#include <string>
#include <string_view>

namespace analytics {

class InstallId {
 public:
  // Reads folder/install_id; when it is missing or does not hold a well-formed id (logged), draws
  // a new one and writes it. When it cannot be written the id lives for this process only (also
  // logged), and the next process draws another.
  static InstallId LoadOrCreate(const std::string& folder);

  const std::string& value() const { return value_; }
  // True when this process drew the id: the first run of this install.
  bool createdNow() const { return createdNow_; }

  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hex.
  static bool IsWellFormed(std::string_view text);
  static std::string Draw();

 private:
  std::string value_;
  bool createdNow_ = false;
};

}  // namespace analytics
