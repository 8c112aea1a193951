#pragma once
// The engine's preference store: the player's settings and progress as typed keys (32-bit int,
// 32-bit float, string) that survive restarts.
//
// Every key is read into memory when the store opens, so Get* never touches the disk. Set*,
// DeleteKey and DeleteAll change memory at once and queue the change; CommitFrame, which the
// frame loop calls at the end of every frame, writes that frame's queue to the file in one
// transaction, and Commit does the same on pause and quit. A process killed at any moment thus
// loses at most the frame not yet committed, and never leaves a frame half written.
//
// A write that fails (disk full, file read-only or locked) is logged once, the values stay in
// memory and in the queue, and the next commit tries them again. A damaged file is set aside at
// open (see PrefsDatabase::Open) and the game goes on with a fresh store.
//
// Keys are non-empty byte strings; keys and string values may hold any bytes and are stored
// unchanged. A key holds one type at a time: setting it with another type replaces it, and
// reading it as another type gives the caller's default (with one warning per key).
//
// Main thread only. One store at a time: the constructor sets Instance(), the destructor clears it.
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/prefs/PrefsDatabase.h"

namespace engine {

class PlayerPrefs {
 public:
  using TimeSource = PrefsDatabase::TimeSource;

  // Opens "prefs.db" in folder (creating the folder and the file when missing) and reads every
  // key. now gives the engine clock's time; it is asked only to name a damaged file when setting
  // it aside (an empty function stands for the device's time). When no file can be used the
  // store still works, in memory alone, and the log says so.
  PlayerPrefs(const std::string& folder, TimeSource now);
  // Commits the queue (as Commit does), then closes the file.
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  static PlayerPrefs* Instance() { return instance_; }

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Whether anything was changed since the last successful commit.
  bool HasUncommittedWrites() const { return !pending_.Empty(); }
  // End of a frame: writes the queued changes in one transaction. Returns at once when nothing
  // is queued. True when everything set so far is in the file.
  bool CommitFrame();
  // Pause and quit: CommitFrame, then a checkpoint that syncs the file, so the values also
  // survive a power loss.
  bool Commit();

  // Every key, sorted by its bytes, one per line: "key<TAB>type<TAB>value\n" with type int,
  // float or string and floats in the shortest form that reads back exactly ("0.1", "-999",
  // "inf", "nan"). Keys and strings pass through Escape so that a line stays one line.
  void Dump(std::ostream& out) const;
  // The bytes as they are, except backslash, tab, newline and carriage return, written "\\",
  // "\t", "\n", "\r", and the other control bytes (below 0x20, and 0x7f), written "\xNN".
  static std::string Escape(std::string_view bytes);

  const std::string& Path() const { return path_; }
  // False when the store runs in memory alone because no file could be opened or created.
  bool IsPersistent() const { return persistent_; }

 private:
  const PrefValue* Find(std::string_view key, PrefType type) const;
  void Set(std::string_view key, PrefValue value);
  bool Flush(bool checkpoint);

  inline static PlayerPrefs* instance_ = nullptr;

  std::string path_;
  PrefsDatabase database_;
  PrefMap values_;
  PrefBatch pending_;
  bool persistent_ = false;
  bool failing_ = false;
  // Keys already reported as read with the wrong type; each is reported once per process.
  mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace engine
