#pragma once
// The engine's preference store: the player's settings and progress as typed keys (32-bit int,
// 32-bit float, string) that survive restarts.
//
// Every key is read into memory when the store opens, so Get* never touches the disk. Set*,
// DeleteKey and DeleteAll change memory at once and queue the change; CommitFrame, which the
// frame loop calls at the end of every frame, writes that frame's queue to the file in one
// transaction, and Commit and CommitOnQuit do the same on pause and quit. A process killed at any
// moment thus loses at most the frame not yet committed, and never leaves a frame half written.
//
// A damaged file is set aside at open (see PrefsDatabase::Open) and the game goes on with a fresh
// store. Any other trouble leaves the file as it is, is logged with its cause, and shows in
// Status() for the game to tell the player:
// - a file that was read but cannot be written (full disk, read-only file or folder, a side file
//   in the way) keeps every change queued; every kRetryFrames frames, and at every pause and
//   quit, the store tries the file again, and once it can write it, it writes everything it
//   holds;
// - a commit that fails (the disk filled up, another program holds the lock) keeps the queue for
//   a later commit. A lock is tried again at the very next frame and never waited for during
//   one; other failures are tried again every kRetryFrames frames;
// - a file that could not even be read is never written in this session: the game plays on
//   the defaults, and writing those would overwrite the progress the file holds.
// A quit that still cannot save says so in the log, with the number of changes lost.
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

  // Frames between two tries of a store that failed for another reason than a lock.
  static constexpr int kRetryFrames = 60;
  // Frames of a lock held by another program before Status() reports it.
  static constexpr int kBusyFramesBeforeNotice = 60;
  // The longest wait for another program's lock at open and at quit; commits during frames
  // never wait.
  static constexpr int kOpenBusyWaitMs = 500;
  static constexpr int kQuitBusyWaitMs = 1000;

  // What keeps the player's progress from reaching the file just now.
  struct SaveStatus {
    StoreFault fault = StoreFault::None;  // None: every change is saved at the end of its frame
    // False when this session's changes will never be saved (the stored values could not be
    // read); true when they are kept and saved once the fault is gone.
    bool willSave = true;
  };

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
  // is queued, and never waits for a lock. True when everything set so far is in the file.
  bool CommitFrame();
  // Pause: CommitFrame (trying a failing store again at once), then a checkpoint that syncs the
  // file, so the values also survive a power loss.
  bool Commit();
  // Quit: Commit, waiting up to kQuitBusyWaitMs for a lock; when changes still cannot be saved,
  // an error line says how many are lost and why. The destructor calls it when nobody did.
  bool CommitOnQuit();

  SaveStatus Status() const;

  // Every key, sorted by its bytes, one per line: "key<TAB>type<TAB>value\n" with type int,
  // float or string and floats in the shortest form that reads back exactly ("0.1", "-999",
  // "inf", "nan"). Keys and strings pass through Escape so that a line stays one line.
  void Dump(std::ostream& out) const;
  // The same for the store in folder, read without changing anything on disk (see
  // PrefsDatabase::ReadOnly): nothing is written for a folder without a store. False, with the
  // reason in error, when the store cannot be read.
  static bool DumpStore(const std::string& folder, std::ostream& out, std::string& error);
  // The bytes as they are, except backslash, tab, newline and carriage return, written "\\",
  // "\t", "\n", "\r", and the other control bytes (below 0x20, and 0x7f), written "\xNN".
  static std::string Escape(std::string_view bytes);

  const std::string& Path() const { return path_; }
  // False when the store runs in memory alone: its file could not be read, so nothing of this
  // session will be written to it.
  bool IsPersistent() const { return mode_ != Mode::MemoryOnly; }

 private:
  // Saving: the file is open for writing. Waiting: its values were read, but it cannot be
  // written yet. MemoryOnly: its values could not be read.
  enum class Mode { Saving, Waiting, MemoryOnly };
  enum class FlushKind { Frame, Pause, Quit };

  static void DumpValues(const PrefMap& values, std::ostream& out);
  const PrefValue* Find(std::string_view key, PrefType type) const;
  void Set(std::string_view key, PrefValue value);
  bool Flush(FlushKind kind);
  // Waiting: opens the file for writing again; on success queues everything held, so that the
  // file ends up holding exactly what memory does.
  bool Reopen(int busyWaitMs);
  void NoteFailure(StoreFault fault, const std::string& cause);

  inline static PlayerPrefs* instance_ = nullptr;

  std::string path_;
  TimeSource now_;
  PrefsDatabase database_;
  PrefMap values_;
  PrefBatch pending_;
  Mode mode_ = Mode::MemoryOnly;
  StoreFault fault_ = StoreFault::None;
  std::string cause_;
  bool failing_ = false;      // a failure was logged and no commit has succeeded since
  int framesSinceTry_ = 0;    // frames since a failing store was last tried
  int busyFrames_ = 0;        // commits in a row that found another program's lock
  bool quitReported_ = false;
  // Keys already reported as read with the wrong type; each is reported once per process.
  mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace engine
