/*
 * Puts a thin layer between SQLite and the file system that is its default when a FaultVfs is
 * built. Open gives SQLite a handle whose kMethods table forwards to the real handle behind it,
 * while Open, Write, Truncate and ShmMap first look at the fault flags of the owning object. A
 * refusal goes through Refuse, which keeps an errno until xGetLastError asks for it. The flags are
 * read at each of these calls, so a test can change them while a store is open, but connections
 * must be closed before the object goes.
 */
#include "tests/platform/engine/prefs/FaultVfs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::prefs_test {
namespace {

FaultVfs* Active(sqlite3_vfs* vfs) { return static_cast<FaultVfs*>(vfs->pAppData); }

// The handle SQLite holds: ours first, the real file system's right behind it in the same block.
struct FaultFile {
  // Must stay the first member: SQLite holds a sqlite3_file pointer to this block, and Of casts it
  // straight back to a FaultFile.
  sqlite3_file base;
  FaultVfs* owner;
  sqlite3_file* real;
  int mappedRegions;  // shared-memory regions mapped so far (each new one grows the file)
};

FaultFile* Of(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
sqlite3_file* RealOf(sqlite3_file* f) { return Of(f)->real; }

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  FaultFile* f = Of(file);
  if (f->owner->diskFull) return f->owner->Refuse(SQLITE_FULL, ENOSPC);
  return f->real->pMethods->xWrite(f->real, data, amount, offset);
}

// Refuses growth alone while the disk is full: a 4096-byte file asked to become 8192 fails, but
// cutting it to 0 goes through. When the size can't be read, the real file system decides.
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  FaultFile* f = Of(file);
  sqlite3_int64 now = 0;
  if (f->owner->diskFull && f->real->pMethods->xFileSize(f->real, &now) == SQLITE_OK && size > now) {
    return f->owner->Refuse(SQLITE_IOERR_TRUNCATE, ENOSPC);
  }
  return f->real->pMethods->xTruncate(f->real, size);
}

// Regions are counted per handle. With mappedRegions at 1, region 0 can still be mapped on a full
// disk, but region 1 with extend set is refused. With extend 0 the real call may succeed and give
// a null pointer, so the count rises only for a non-null one.
int ShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** out) {
  FaultFile* f = Of(file);
  if (f->owner->diskFull && extend != 0 && region >= f->mappedRegions) {
    *out = nullptr;
    return f->owner->Refuse(SQLITE_IOERR_SHMSIZE, ENOSPC);
  }
  int rc = f->real->pMethods->xShmMap(f->real, region, regionSize, extend, out);
  if (rc == SQLITE_OK && *out != nullptr && region >= f->mappedRegions) f->mappedRegions = region + 1;
  return rc;
}

const sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      return RealOf(f)->pMethods->xRead(RealOf(f), data, amount, offset);
    },
    &Write,
    &Truncate,
    [](sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); },
    [](sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); },
    [](sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); },
    [](sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg); },
    [](sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); },
    [](sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); },
    &ShmMap,
    [](sqlite3_file* f, int offset, int n, int flags) {
      return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
    },
    [](sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); },
    [](sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
      return RealOf(f)->pMethods->xFetch(RealOf(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
      return RealOf(f)->pMethods->xUnfetch(RealOf(f), offset, page);
    },
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultVfs* self = Active(vfs);
  FaultFile* f = Of(file);
  // SQLite calls xClose even after a failed open unless pMethods is null, so a refused open must
  // leave it null.
  f->base.pMethods = nullptr;
  f->owner = self;
  f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(FaultFile));
  f->real->pMethods = nullptr;
  f->mappedRegions = 0;
  // A null name is a temporary file, and a file that exists needs no creating, so neither is
  // refused here. With both flags set, ENOSPC wins over EACCES.
  if (name != nullptr && (flags & SQLITE_OPEN_CREATE) != 0 && access(name, F_OK) != 0) {
    if (self->noNewFiles) return self->Refuse(SQLITE_CANTOPEN, ENOSPC);
    if (self->readOnlyDir) return self->Refuse(SQLITE_CANTOPEN, EACCES);
  }
  if (self->readOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) != 0 && (flags & SQLITE_OPEN_READWRITE) != 0) {
    // What the real file system does with a file it may not write: it opens it for reading.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  sqlite3_vfs* real = self->real();
  int rc = real->xOpen(real, name, f->real, flags, outFlags);
  if (f->real->pMethods != nullptr) f->base.pMethods = &kMethods;
  return rc;
}

}  // namespace

int FaultVfs::Refuse(int code, int error) {
  lastErrno_ = error;
  return code;
}

// Clears the errno as it hands it over, so a refusal is reported once and later questions reach
// the real file system.
int FaultVfs::TakeErrno() {
  int error = lastErrno_;
  lastErrno_ = 0;
  return error;
}

FaultVfs::FaultVfs() {
  real_ = sqlite3_vfs_find(nullptr);
  vfs_ = *real_;
  // SQLite allocates szOsFile bytes for a handle, so this must cover FaultFile plus what the real
  // file system needs behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
  vfs_.pNext = nullptr;
  vfs_.zName = "trilane-test-faults";
  vfs_.pAppData = this;
  vfs_.xOpen = &Open;
  vfs_.xSleep = [](sqlite3_vfs* v, int microseconds) {
    Active(v)->CountSleep();
    return Active(v)->real()->xSleep(Active(v)->real(), microseconds);
  };
  vfs_.xGetLastError = [](sqlite3_vfs* v, int size, char* text) {
    if (int error = Active(v)->TakeErrno(); error != 0) {
      if (size > 0 && text != nullptr) std::snprintf(text, static_cast<size_t>(size), "%s", std::strerror(error));
      return error;
    }
    return Active(v)->real()->xGetLastError(Active(v)->real(), size, text);
  };
  vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int sync) {
    return Active(v)->real()->xDelete(Active(v)->real(), name, sync);
  };
  vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
    return Active(v)->real()->xAccess(Active(v)->real(), name, flags, out);
  };
  vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
    return Active(v)->real()->xFullPathname(Active(v)->real(), name, size, out);
  };
  vfs_.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
    return Active(v)->real()->xRandomness(Active(v)->real(), size, out);
  };
  vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
    return Active(v)->real()->xCurrentTime(Active(v)->real(), out);
  };
  vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
    return Active(v)->real()->xCurrentTimeInt64(Active(v)->real(), out);
  };
  // Extensions and swapped system calls are not used by the store.
  vfs_.xDlOpen = nullptr;
  vfs_.xDlError = nullptr;
  vfs_.xDlSym = nullptr;
  vfs_.xDlClose = nullptr;
  vfs_.xSetSystemCall = nullptr;
  vfs_.xGetSystemCall = nullptr;
  vfs_.xNextSystemCall = nullptr;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  // The real one becomes the default before ours leaves the list; unregistering alone would leave
  // that place to whichever entry came next.
  sqlite3_vfs_register(real_, 1);
  sqlite3_vfs_unregister(&vfs_);
}

}  // namespace engine::prefs_test
