#pragma once
// A SQLite file system for the store tests that passes every call to the real one, except the
// faults a test asks for: the ways a disk or a folder refuses a game's store. While an object
// lives it is SQLite's default file system, so the store under test goes through it without
// knowing; the destructor gives the default back.
//
// Faults are named by what the machine would do, and answered the way the real file system
// answers them (the SQLite code and the errno it would report):
//   noNewFiles   creating a file fails with ENOSPC (no free inodes); opening existing files works
//   diskFull     writing, growing or mapping a file past its size fails with ENOSPC
//   readOnlyFile the store itself opens read-only, as a file without write permission does
//   readOnlyDir  creating a file fails with EACCES (a folder without write permission)
// sleeps counts the waits SQLite makes while it waits for a lock.
//
// One at a time; main thread only.
#include <sqlite3.h>

#include <atomic>

namespace engine::prefs_test {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  bool noNewFiles = false;
  bool diskFull = false;
  bool readOnlyFile = false;
  bool readOnlyDir = false;

  void Clear() { noNewFiles = diskFull = readOnlyFile = readOnlyDir = false; }
  int Sleeps() const { return sleeps_.load(); }

  // The hooks' side (FaultVfs.cpp): the real file system, and a refusal that records the errno
  // it stands for, so that SQLite's error report carries it.
  sqlite3_vfs* real() const { return real_; }
  int Refuse(int code, int error);
  int TakeErrno();
  void CountSleep() { ++sleeps_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  std::atomic<int> sleeps_{0};
  int lastErrno_ = 0;
};

}  // namespace engine::prefs_test
