#pragma once
// The asset catalogue: assets by address, catalogs as manifests, song packs as updates.
//
// Content. Addresses ("Assets/_Data/Json/bd_const.json") name files under the content root. The
// installed content may carry a manifest ("catalog.json", see docs/catalog-format.md) naming its
// catalog, version and addresses; without one, every file under the root is served as the catalog
// "builtin", version 0. Song packs are folders in the pack folder, each with its own manifest; a
// check lists the catalogs for which a pack newer than what is served was found, an update makes
// those packs serve their addresses (ahead of the installed content) and records their versions.
// Addresses that could leave their folder are refused (AddressResolver). Every file is read within
// the size limit of its kind (AssetLimits): a larger one fails with TooLarge, unread.
//
// Threads. Every method is for the main thread. Reading and decoding run on a small worker pool;
// results, state changes of handles and every callback are delivered only from Pump(), which the
// frame loop calls once per frame. Callbacks may start operations and release handles.
//
// Frames, not clocks. An operation completes on a Pump fixed by what was asked, never by how fast
// the workers happened to be: a load of N bytes completes on the ceil(N / bytesPerFrame)-th Pump
// after it was asked (at least the first), its percent rising by equal steps on the Pumps before;
// every other operation completes on the first Pump. When a worker is late, that Pump waits for
// it. So a run is repeatable frame for frame, on any machine.
//
// Catalog operations (InitializeAsync, CheckForCatalogUpdates, UpdateCatalogs) run one at a time
// in the order asked; each waits for the previous one to complete, so a check asked right after
// InitializeAsync sees its result. Loads and download sizes resolve their address when asked,
// against the catalog state of that moment, and fail with NotInitialized when no initialisation
// has completed yet.
//
// Lifetime. Destroying the catalogue drops work not started, waits for running reads and decodes
// and joins the workers; no callback runs after that.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/AddressTable.h"
#include "platform/catalog/Handle.h"
#include "platform/catalog/LoadedFile.h"
#include "platform/catalog/Picture.h"
#include "platform/catalog/WorkerPool.h"

namespace catalog {

struct CatalogSettings {
  std::filesystem::path contentRoot;
  std::filesystem::path packFolder;   // empty: no packs
  int workerThreads = 2;              // clamped to 1..4
  std::uint64_t bytesPerFrame = 1u << 20;  // load pacing, see above; 0 counts as 1
};

class AssetCatalog {
 public:
  explicit AssetCatalog(CatalogSettings settings);
  ~AssetCatalog();
  AssetCatalog(const AssetCatalog&) = delete;
  AssetCatalog& operator=(const AssetCatalog&) = delete;

  // The first catalogue alive; set when it is created, cleared when it is destroyed.
  static AssetCatalog* Instance() { return instance_; }

  // Reads the installed manifest, the install record and the pack folder. Fails (the catalogue
  // still answers, with clear errors) when the content root is missing. onDone may be empty.
  OperationHandle InitializeAsync(std::function<void(LoadStatus status)> onDone);

  // Scans the pack folder again; the result (and onDone's list) names, in order, the catalogs with
  // a newer or new pack. A pack folder that cannot be listed fails with an empty list.
  Handle<std::vector<std::string>> CheckForCatalogUpdates(
      std::function<void(LoadStatus status, const std::vector<std::string>& names)> onDone);

  // Installs the best pack found now for each named catalog: from the Pump that completes it,
  // their addresses resolve to the pack files, and the versions are recorded in the pack folder so
  // that a later check, in this run or the next, does not list them. The result names the catalogs
  // installed. Fails with UnknownCatalog when a name has no pack (the others are still installed)
  // and with PackFolderFailed when the record cannot be written (the packs then serve this run
  // only).
  Handle<std::vector<std::string>> UpdateCatalogs(std::vector<std::string> names,
                                                  std::function<void(LoadStatus status)> onDone);

  // Bytes to install before the address can load: 0 for installed content; the size of the pack
  // (manifest and files) when only a pack that is not installed holds it. Fails, with 0, for an
  // address nothing holds or that is refused. onDone gets the result (0 on failure); may be empty.
  Handle<std::uint64_t> GetDownloadSizeAsync(const std::string& address, std::function<void(std::uint64_t bytes)> onDone);

  // The file as text (bytes unchanged, no newline or encoding conversion).
  Handle<std::string> LoadTextAsync(const std::string& address);
  Handle<std::vector<std::uint8_t>> LoadBinaryAsync(const std::string& address);
  // Decoded to RGBA8 on the worker (Picture::Decode).
  Handle<Picture> LoadPictureAsync(const std::string& address);
  // The file decoded by decode on a worker thread: a null result, or an exception, fails the load
  // with DecodeFailed and the decoder's reason.
  template <typename T>
  Handle<T> LoadAsync(const std::string& address, Decoder<T> decode);

  // Drops the catalogue's reference to the operation and its result; its callbacks will not run.
  // A load still under way is abandoned. A catalog operation under way still takes effect, only
  // unreported. Releasing an invalid handle, or one twice, logs a warning and does nothing.
  // Initialisations and download sizes hold no asset: the catalogue forgets them by itself once
  // they complete (their handles still read as before); releasing one is allowed, not needed.
  void Release(const OperationHandle& handle);

  // Advances every operation by one frame and delivers what completed, in the order the
  // operations were asked. Not re-entrant: a call from inside a callback is refused with a warning.
  void Pump();

  bool IsInitialized() const { return table_ != nullptr; }
  // Operations not yet completed (released catalog operations included).
  size_t PendingCount() const { return inFlight_.size(); }
  // The number of Pumps a load of this many bytes takes.
  std::uint64_t FramesFor(std::uint64_t bytes) const;

 private:
  using RawDecoder = std::function<JobOutput(LoadedFile& file)>;
  // Builds a catalog operation's job when its turn comes; returns none, with immediate set, when
  // the operation can complete without one.
  using JobFactory = std::function<std::function<JobOutput()>(JobOutput& immediate)>;
  using Finish = std::function<void(Operation& op, JobOutput& output)>;

  struct InFlight {
    std::shared_ptr<Operation> op;
    std::uint64_t framesNeeded = 1;
    std::uint64_t startPump = 0;
    bool submitted = false;      // a job is on the pool
    bool waitingTurn = false;    // a catalog operation behind another
    bool catalogOperation = false;
    JobFactory makeJob;          // catalog operations: builds the job when its turn comes
    JobOutput immediate;         // operations without a job complete with this
    Finish finish;               // main thread, on completion, success or not
  };

  std::shared_ptr<Operation> NewOperation(std::string address);
  std::shared_ptr<Operation> StartImmediate(std::string address, JobOutput output, Finish finish);
  std::shared_ptr<Operation> StartLoad(const std::string& address, RawDecoder decode);
  std::shared_ptr<Operation> StartCatalogOperation(std::string description, JobFactory makeJob, Finish finish);
  void SubmitNextCatalogOperation();
  void Advance(InFlight& flight);
  void Deliver(const std::shared_ptr<Operation>& op);
  static JobOutput DecodeFailure(const LoadedFile& file, const std::string& reason);

  static inline AssetCatalog* instance_ = nullptr;

  CatalogSettings settings_;
  std::shared_ptr<const AddressTable> table_;
  std::uint64_t nextId_ = 1;
  std::uint64_t pumpCount_ = 0;
  bool pumping_ = false;
  std::map<std::uint64_t, std::shared_ptr<Operation>> live_;  // held: not released or forgotten
  std::shared_ptr<LateCallbacks> late_ = std::make_shared<LateCallbacks>();
  std::map<std::uint64_t, InFlight> inFlight_;               // not completed
  std::deque<std::uint64_t> catalogQueue_;                    // front is the one running
  // Last member: destroyed first, so the workers are joined before anything they might see goes.
  WorkerPool pool_;
};

template <typename T>
Handle<T> AssetCatalog::LoadAsync(const std::string& address, Decoder<T> decode) {
  if (!decode) {
    return Handle<T>(StartImmediate(
        address,
        JobOutput{LoadError{ErrorCode::DecodeFailed, "Load of \"" + address + "\" was given no decoder", address}, {}},
        nullptr));
  }
  RawDecoder raw = [decode = std::move(decode)](LoadedFile& file) -> JobOutput {
    std::string reason;
    std::shared_ptr<T> asset = decode(file, reason);
    if (!asset) return DecodeFailure(file, reason);
    return JobOutput{LoadError{}, std::move(asset)};
  };
  return Handle<T>(StartLoad(address, std::move(raw)));
}

}  // namespace catalog
