/*
 * Runs asset loads and catalogue changes as jobs on a worker pool and hands their results over
 * when Pump is called. A request becomes an Operation in live_ with an entry in inFlight_; Pump
 * lets Advance settle it once enough pumps have passed, then Deliver runs its callbacks.
 * Initialisation, check and update take turns through catalogQueue_, build a new AddressTable in a
 * job and swap it into table_ in their finish step. A load keeps the table it was started with.
 * The maps are used without a lock, so the public methods belong on one thread.
 */
#include "platform/catalog/AssetCatalog.h"

#include <algorithm>
#include <exception>

#include "platform/catalog/AddressResolver.h"
#include "platform/catalog/AssetLimits.h"
#include "platform/engine/Log.h"

namespace catalog {

namespace {

// What an initialisation, check or update hands back to the main thread.
struct CatalogOutcome {
  std::shared_ptr<const AddressTable> table;  // null: keep the current one
  // A check puts the catalogs with updates here, an update the catalogs it installed;
  // initialisation leaves it empty.
  std::vector<std::string> names;
};

LoadError NotInitialized(const std::string& address) {
  return LoadError{ErrorCode::NotInitialized,
                   engine::Format("Asset catalogue asked for \"{0}\" before it was initialised", address), address};
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  return text;
}

// Reads the installed content's manifest, if it has one. A manifest that cannot be used is
// reported and the content is served as if it had none, so a damaged file costs nothing.
std::optional<Manifest> ReadBuiltinManifest(const std::filesystem::path& root) {
  std::filesystem::path file;
  std::uint64_t bytes = 0;
  LoadError error;
  if (!AddressResolver::ResolveUnder(root, Manifest::kFileName, file, bytes, error)) {
    // Content without a manifest is an ordinary case, so NotFound passes silently and other errors
    // are logged.
    if (error.code != ErrorCode::NotFound) {
      engine::Log::Errorf("Catalog manifest ignored, serving every file under {0}: {1}", root.string(), error.message);
    }
    return std::nullopt;
  }
  std::vector<std::uint8_t> text;
  Manifest manifest;
  std::string why;
  // A failed read and a failed parse both leave their reason in why and share the log line below.
  if (!AddressResolver::ReadFile(file, Manifest::kFileName, engine::FileLimits::kManifest, text, error)) {
    why = error.message;
  } else if (Manifest::Parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), file.string(),
                             manifest, why)) {
    return manifest;
  }
  engine::Log::Errorf("Catalog manifest ignored, serving every file under {0}: {1}", root.string(), why);
  return std::nullopt;
}

// A failed scan is just a warning here, so initialisation still gets a table; a check or update
// treats the same failure as an error.
std::vector<PackInfo> ScanOrWarn(const std::filesystem::path& folder) {
  std::vector<PackInfo> packs;
  std::string error;
  if (!PackFolder::Scan(folder, packs, error)) engine::Log::Warning(error);
  return packs;
}

}  // namespace

// The first live catalogue becomes instance_ and later ones leave it alone. pool_ reads settings_,
// not the moved-from argument, so settings_ has to be declared before pool_ in the class.
AssetCatalog::AssetCatalog(CatalogSettings settings) : settings_(std::move(settings)), pool_(settings_.workerThreads) {
  if (!instance_) instance_ = this;
}

AssetCatalog::~AssetCatalog() {
  if (instance_ == this) instance_ = nullptr;
}

// Rounds up and gives at least one frame: 250 bytes at 100 per frame is 2 + 1 = 3, and an empty
// file takes 1. A setting of 0 is treated as 1 to avoid dividing by zero, and dividing before
// adding avoids the overflow that bytes + perFrame - 1 could have.
std::uint64_t AssetCatalog::FramesFor(std::uint64_t bytes) const {
  std::uint64_t perFrame = std::max<std::uint64_t>(settings_.bytesPerFrame, 1);
  return std::max<std::uint64_t>(1, bytes / perFrame + (bytes % perFrame != 0 ? 1 : 0));
}

// Ids grow with each request, which lets Pump serve requests in the order they were made. The link
// to late_ lets Release recognise an operation of this catalogue after live_ has dropped it. The
// caller must still add the inFlight_ entry, or the operation would not complete.
std::shared_ptr<Operation> AssetCatalog::NewOperation(std::string address) {
  auto op = std::make_shared<Operation>();
  op->id = nextId_++;
  op->address = std::move(address);
  op->late = late_;
  live_.emplace(op->id, op);
  return op;
}

// For an answer known already. It still goes through inFlight_, so its callbacks run from Pump and
// not before the caller has its handle.
std::shared_ptr<Operation> AssetCatalog::StartImmediate(std::string address, JobOutput output, Finish finish) {
  std::shared_ptr<Operation> op = NewOperation(std::move(address));
  InFlight& flight = inFlight_[op->id];
  flight.op = op;
  flight.startPump = pumpCount_;
  flight.immediate = std::move(output);
  flight.finish = std::move(finish);
  return op;
}

// Resolves on the calling thread, so a bad address costs no job, and leaves reading and decoding
// to the pool.
std::shared_ptr<Operation> AssetCatalog::StartLoad(const std::string& address, RawDecoder decode) {
  if (!table_) return StartImmediate(address, JobOutput{NotInitialized(address), {}}, nullptr);
  Resolution where;
  LoadError error;
  if (!table_->Resolve(address, where, error)) return StartImmediate(address, JobOutput{error, {}}, nullptr);

  std::shared_ptr<Operation> op = NewOperation(address);
  InFlight& flight = inFlight_[op->id];
  flight.op = op;
  flight.startPump = pumpCount_;
  // The file's size sets how many pumps the load lasts at the least, however soon the job is done.
  flight.framesNeeded = FramesFor(where.bytes);
  flight.submitted = true;
  // The job shares ownership of the table, so an update that replaces table_ meanwhile changes
  // neither this file nor those read through readAddress.
  std::shared_ptr<const AddressTable> table = table_;
  pool_.Submit(op->id, [table, where, address, decode = std::move(decode)]() -> JobOutput {
    LoadedFile file;
    file.address = address;
    file.path = where.file.string();
    file.catalog = where.catalog;
    LoadError readError;
    if (!AddressTable::Read(where, address, AssetLimits::ForAddress(address), file.bytes, readError))
      return JobOutput{readError, {}};
    // Lets a decoder fetch a further asset by address from within the job. The other address is
    // resolved in the same table and read within the limit for its own kind.
    file.readAddress = [table](const std::string& other, std::vector<std::uint8_t>& bytes, LoadError& otherError) {
      Resolution found;
      return table->Resolve(other, found, otherError) &&
             AddressTable::Read(found, other, AssetLimits::ForAddress(other), bytes, otherError);
    };
    // An exception from the decoder becomes a DecodeFailed result, so it ends this load alone and
    // does not leave the job.
    try {
      return decode(file);
    } catch (const std::exception& e) {
      return DecodeFailure(file, e.what());
    } catch (...) {
      return DecodeFailure(file, "the decoder threw");
    }
  });
  return op;
}

// Shared by decoders that refuse a file and by the handlers for decoders that throw; an empty
// reason is replaced so the message still says something.
JobOutput AssetCatalog::DecodeFailure(const LoadedFile& file, const std::string& reason) {
  std::string why = reason.empty() ? std::string("the decoder gave no asset") : reason;
  return JobOutput{LoadError{ErrorCode::DecodeFailed,
                             engine::Format("Cannot decode asset \"{0}\" ({1}): {2}", file.address, file.path, why),
                             file.address},
                   {}};
}

Handle<std::string> AssetCatalog::LoadTextAsync(const std::string& address) {
  return Handle<std::string>(StartLoad(address, [](LoadedFile& file) {
    // The bytes are copied as they are, with no check or conversion of the encoding.
    auto text = std::make_shared<std::string>(file.bytes.begin(), file.bytes.end());
    return JobOutput{LoadError{}, std::move(text)};
  }));
}

Handle<std::vector<std::uint8_t>> AssetCatalog::LoadBinaryAsync(const std::string& address) {
  return Handle<std::vector<std::uint8_t>>(StartLoad(address, [](LoadedFile& file) {
    return JobOutput{LoadError{}, std::make_shared<std::vector<std::uint8_t>>(std::move(file.bytes))};
  }));
}

Handle<Picture> AssetCatalog::LoadPictureAsync(const std::string& address) {
  return Handle<Picture>(StartLoad(address, [](LoadedFile& file) {
    auto picture = std::make_shared<Picture>();
    std::string why;
    if (!Picture::Decode(file.bytes, *picture, why)) return DecodeFailure(file, why);
    return JobOutput{LoadError{}, std::move(picture)};
  }));
}

Handle<std::uint64_t> AssetCatalog::GetDownloadSizeAsync(const std::string& address,
                                                         std::function<void(std::uint64_t bytes)> onDone) {
  JobOutput output;
  if (!table_) {
    output.error = NotInitialized(address);
  } else {
    Resolution where;
    LoadError error;
    if (table_->Resolve(address, where, error)) {
      // An address that resolves needs no download. One that is not installed costs its whole
      // pack, because a pack is installed as a unit.
      output.value = std::make_shared<std::uint64_t>(0);
    } else if (error.code == ErrorCode::NotInstalled) {
      output.value = std::make_shared<std::uint64_t>(where.installBytes);
    } else {
      output.error = error;
    }
  }
  Handle<std::uint64_t> handle(StartImmediate(address, std::move(output), nullptr));
  // With this cleared, Advance drops the operation from live_ on completion, so the caller need
  // not call Release.
  handle.op_->heldByCatalogue = false;
  if (onDone) {
    handle.OnCompleted([onDone = std::move(onDone)](const Handle<std::uint64_t>& done) {
      std::shared_ptr<std::uint64_t> bytes = done.Result();
      // A missing result is reported as 0, the same number as for an asset already present; a
      // caller who must tell them apart needs the handle's status.
      onDone(bytes ? *bytes : 0);
    });
  }
  return handle;
}

// Queues a catalogue change behind those already waiting. The job is not made yet, because it must
// start from the table the change before it leaves behind.
std::shared_ptr<Operation> AssetCatalog::StartCatalogOperation(std::string description, JobFactory makeJob,
                                                               Finish finish) {
  std::shared_ptr<Operation> op = NewOperation(std::move(description));
  InFlight& flight = inFlight_[op->id];
  flight.op = op;
  flight.catalogOperation = true;
  flight.waitingTurn = true;
  flight.makeJob = std::move(makeJob);
  flight.finish = std::move(finish);
  catalogQueue_.push_back(op->id);
  // A size of 1 means nothing else is running or waiting; otherwise Advance starts this one when
  // the operation ahead of it completes.
  if (catalogQueue_.size() == 1) SubmitNextCatalogOperation();
  return op;
}

void AssetCatalog::SubmitNextCatalogOperation() {
  if (catalogQueue_.empty()) return;
  // The entry is sure to exist: Release leaves catalogue operations in inFlight_, and Advance pops
  // the queue after erasing the one it settled.
  InFlight& flight = inFlight_.at(catalogQueue_.front());
  flight.waitingTurn = false;
  flight.startPump = pumpCount_;
  // makeJob runs here, on the caller's thread, so it may read table_. It returns null when there
  // is nothing to run and has then put its answer in flight.immediate.
  std::function<JobOutput()> job = flight.makeJob(flight.immediate);
  flight.makeJob = nullptr;
  if (job) {
    flight.submitted = true;
    pool_.Submit(flight.op->id, std::move(job));
  }
}

OperationHandle AssetCatalog::InitializeAsync(std::function<void(LoadStatus status)> onDone) {
  std::filesystem::path contentRoot = settings_.contentRoot;
  std::filesystem::path packFolder = settings_.packFolder;
  JobFactory makeJob = [contentRoot, packFolder](JobOutput&) {
    return std::function<JobOutput()>([contentRoot, packFolder]() -> JobOutput {
      JobOutput output;
      BuiltinContent builtin;
      std::error_code ec;
      std::filesystem::path root = std::filesystem::canonical(contentRoot, ec);
      if (ec || !std::filesystem::is_directory(root)) {
        // The error does not end the job: a table with an empty content root is still built, so
        // the operation fails yet installed packs can be served.
        output.error = LoadError{ErrorCode::ContentRootMissing,
                                 engine::Format("Content folder {0} is missing; only packs can be served",
                                                contentRoot.string()),
                                 ""};
      } else {
        builtin.root = root;
        builtin.manifest = ReadBuiltinManifest(root);
      }
      auto outcome = std::make_shared<CatalogOutcome>();
      outcome->table = std::make_shared<const AddressTable>(std::move(builtin), ScanOrWarn(packFolder),
                                                            PackFolder::ReadInstalled(packFolder));
      output.value = std::move(outcome);
      return output;
    });
  };
  // Advance calls this for a failed operation too, which is how the table made without a content
  // folder gets into table_.
  Finish finish = [this](Operation& op, JobOutput& output) {
    auto outcome = std::static_pointer_cast<CatalogOutcome>(output.value);
    if (!outcome) return;
    table_ = outcome->table;
    engine::Log::Infof("Catalog ready: \"{0}\" from {1} ({2}), {3} pack(s) found, {4} installed",
                       table_->BuiltinName(), settings_.contentRoot.string(),
                       table_->Builtin().manifest ? "manifest" : "every file", table_->Packs().size(),
                       table_->InstalledPackCount());
  };
  OperationHandle handle(StartCatalogOperation("catalog initialisation", std::move(makeJob), std::move(finish)));
  handle.op_->heldByCatalogue = false;
  if (onDone) {
    handle.OnCompleted([onDone = std::move(onDone)](const OperationHandle& done) { onDone(done.Status()); });
  }
  return handle;
}

Handle<std::vector<std::string>> AssetCatalog::CheckForCatalogUpdates(
    std::function<void(LoadStatus status, const std::vector<std::string>& names)> onDone) {
  std::filesystem::path packFolder = settings_.packFolder;
  JobFactory makeJob = [this, packFolder](JobOutput& immediate) -> std::function<JobOutput()> {
    // Read when the operation's turn comes, not when it was asked for, so a check queued right
    // after InitializeAsync finds the new table. The job then works from current and leaves table_
    // alone.
    std::shared_ptr<const AddressTable> current = table_;
    if (!current) {
      immediate.error = NotInitialized("catalog check");
      return nullptr;
    }
    return [current, packFolder]() -> JobOutput {
      std::vector<PackInfo> packs;
      std::string error;
      // No outcome is returned here, so the finish step keeps the present table.
      if (!PackFolder::Scan(packFolder, packs, error)) {
        return JobOutput{LoadError{ErrorCode::PackFolderFailed, error, ""}, {}};
      }
      auto outcome = std::make_shared<CatalogOutcome>();
      // The packs are new but the install record is unchanged: a check makes new packs known and
      // installs nothing.
      outcome->table = std::make_shared<const AddressTable>(current->Builtin(), std::move(packs), current->Installed());
      outcome->names = outcome->table->CatalogsWithUpdates();
      return JobOutput{LoadError{}, std::move(outcome)};
    };
  };
  Finish finish = [this](Operation& op, JobOutput& output) {
    auto outcome = std::static_pointer_cast<CatalogOutcome>(output.value);
    auto names = std::make_shared<std::vector<std::string>>();
    if (outcome) {
      table_ = outcome->table;
      *names = outcome->names;
    }
    // Set even when the check failed, so the result is then an empty list and not null.
    op.result = names;
  };
  Handle<std::vector<std::string>> handle(
      StartCatalogOperation("catalog check", std::move(makeJob), std::move(finish)));
  if (onDone) {
    handle.OnCompleted([onDone = std::move(onDone)](const Handle<std::vector<std::string>>& done) {
      std::shared_ptr<std::vector<std::string>> names = done.Result();
      onDone(done.Status(), names ? *names : std::vector<std::string>{});
    });
  }
  return handle;
}

Handle<std::vector<std::string>> AssetCatalog::UpdateCatalogs(std::vector<std::string> names,
                                                              std::function<void(LoadStatus status)> onDone) {
  std::filesystem::path packFolder = settings_.packFolder;
  JobFactory makeJob = [this, packFolder, names](JobOutput& immediate) -> std::function<JobOutput()> {
    std::shared_ptr<const AddressTable> current = table_;
    if (!current) {
      immediate.error = NotInitialized("catalog update");
      return nullptr;
    }
    return [current, packFolder, names]() -> JobOutput {
      JobOutput output;
      std::vector<PackInfo> packs;
      std::string error;
      if (!PackFolder::Scan(packFolder, packs, error)) {
        output.error = LoadError{ErrorCode::PackFolderFailed, error, ""};
        return output;
      }
      // A temporary table over the fresh scan, built so BestPack applies its usual choice. It gets
      // a copy of packs because the originals move into the final table below.
      AddressTable found(current->Builtin(), packs, current->Installed());
      std::vector<InstalledPack> installed = current->Installed();
      auto outcome = std::make_shared<CatalogOutcome>();
      std::vector<std::string> unknown;
      for (const std::string& name : names) {
        const PackInfo* pack = found.BestPack(name);
        if (!pack) {
          unknown.push_back(name);
          continue;
        }
        // The old record goes first, so the catalog ends with a single record. Were version 2 left
        // ahead of version 3, the constructor would activate 2 while its pack is still in the
        // folder.
        std::erase_if(installed, [&](const InstalledPack& record) { return record.catalog == name; });
        installed.push_back({name, pack->manifest.version});
        outcome->names.push_back(name);
      }
      // Unknown names make the operation fail, but the names that were found are still installed.
      if (!unknown.empty()) {
        output.error = LoadError{ErrorCode::UnknownCatalog,
                                 engine::Format("No pack provides catalog(s) {0}", Joined(unknown)), ""};
      }
      if (!outcome->names.empty() && !PackFolder::WriteInstalled(packFolder, installed, error)) {
        output.error = LoadError{ErrorCode::PackFolderFailed, error + "; the packs serve this run only", ""};
      }
      // Built whatever the error, so a failed write still lets the packs serve until the program
      // ends.
      outcome->table = std::make_shared<const AddressTable>(current->Builtin(), std::move(packs), std::move(installed));
      output.value = std::move(outcome);
      return output;
    };
  };
  Finish finish = [this](Operation& op, JobOutput& output) {
    auto outcome = std::static_pointer_cast<CatalogOutcome>(output.value);
    auto names = std::make_shared<std::vector<std::string>>();
    if (outcome) {
      table_ = outcome->table;
      for (const std::string& name : outcome->names) {
        const PackInfo* pack = table_->BestPack(name);
        engine::Log::Infof("Catalog \"{0}\" now served from pack \"{1}\", version {2}", name,
                           pack ? pack->folder : std::string(), pack ? pack->manifest.version : 0);
      }
      *names = outcome->names;
    }
    op.result = names;
  };
  Handle<std::vector<std::string>> handle(
      StartCatalogOperation("catalog update", std::move(makeJob), std::move(finish)));
  if (onDone) {
    handle.OnCompleted([onDone = std::move(onDone)](const OperationHandle& done) { onDone(done.Status()); });
  }
  return handle;
}

void AssetCatalog::Release(const OperationHandle& handle) {
  const std::shared_ptr<Operation>& op = handle.op_;
  if (!op) {
    engine::Log::Warning("Catalog: Release of a handle that was never issued; ignored");
    return;
  }
  if (op->released) {
    engine::Log::Warningf("Catalog: handle {0} (\"{1}\") released twice; ignored", op->id, op->address);
    return;
  }
  auto it = live_.find(op->id);
  // An operation with heldByCatalogue cleared leaves live_ on completion, so its absence there is
  // normal; the matching late_ shows it belongs to this catalogue.
  if (it == live_.end() && !op->heldByCatalogue && op->late.lock() == late_) {
    op->released = true;  // already forgotten: nothing to drop
    op->completed.clear();
    op->failed.clear();
    return;
  }
  // The pointer is compared as well as the id, since an equal id alone does not prove it is the
  // same operation.
  if (it == live_.end() || it->second != op) {
    engine::Log::Warningf("Catalog: Release of handle {0} (\"{1}\") from another catalogue; ignored", op->id,
                          op->address);
    return;
  }
  op->released = true;
  op->result.reset();
  op->completed.clear();
  op->failed.clear();
  live_.erase(it);
  late_->erase(op->id);
  auto flight = inFlight_.find(op->id);
  // A released load is cancelled and forgotten, but a catalogue operation stays in flight: its
  // table must still be swapped in and the queue behind it must move on.
  if (flight != inFlight_.end() && !flight->second.catalogOperation) {
    if (flight->second.submitted) pool_.Cancel(op->id);
    inFlight_.erase(flight);
  }
}

void AssetCatalog::Pump() {
  if (pumping_) {
    engine::Log::Warning("Catalog: Pump called from inside a catalogue callback; ignored");
    return;
  }
  pumping_ = true;
  ++pumpCount_;
  // Ids are copied first because callbacks may start or release operations and so change both
  // maps. Requests started during this pump wait for the next one.
  std::vector<std::uint64_t> ids;
  ids.reserve(inFlight_.size() + late_->size());
  for (const auto& entry : inFlight_) ids.push_back(entry.first);
  for (const auto& entry : *late_) ids.push_back(entry.first);
  std::sort(ids.begin(), ids.end());
  // An id can be in both maps, and must be handled once.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (std::uint64_t id : ids) {
    std::shared_ptr<Operation> op;  // held here: a callback may release it
    // Looked up again because a callback earlier in this loop may have released it.
    auto flight = inFlight_.find(id);
    if (flight != inFlight_.end()) {
      op = flight->second.op;
      Advance(flight->second);
    }
    auto late = late_->find(id);
    if (late != late_->end()) {
      if (!op) op = late->second.lock();
      // Removed before Deliver, so an entry that a callback adds for the same operation survives
      // until the next pump.
      late_->erase(late);
    }
    if (op && !op->released) Deliver(op);
  }
  pumping_ = false;
}

void AssetCatalog::Advance(InFlight& flight) {
  if (flight.waitingTurn) return;
  // Started at pump 10 with 3 frames needed, a load shows 1/3 at pump 11 and 2/3 at pump 12, and
  // completes at pump 13.
  std::uint64_t elapsed = pumpCount_ - flight.startPump;
  if (elapsed < flight.framesNeeded) {
    flight.op->percent = static_cast<float>(elapsed) / static_cast<float>(flight.framesNeeded);
    return;
  }
  std::shared_ptr<Operation> op = flight.op;
  // The number of pumps, not the state of the job, decides when the output is collected.
  JobOutput output = flight.submitted ? pool_.Wait(op->id) : std::move(flight.immediate);
  Finish finish = std::move(flight.finish);
  bool catalogOperation = flight.catalogOperation;
  inFlight_.erase(op->id);  // flight is gone from here on

  op->percent = 1;
  if (output.error.IsError()) {
    op->status = LoadStatus::Failed;
    op->error = std::move(output.error);
    // For a catalogue operation op->address is a description such as "catalog check", so it is not
    // passed off as an asset address.
    if (op->error.address.empty() && !catalogOperation) op->error.address = op->address;
    engine::Log::Warningf("Catalog: {0} failed ({1}): {2}", op->address, ToText(op->error.code), op->error.message);
  } else {
    op->status = LoadStatus::Succeeded;
  }
  // A finish step runs on success and failure alike and sets the result itself; without one, the
  // output's value is stored on success alone.
  if (finish) {
    finish(*op, output);
  } else if (op->status == LoadStatus::Succeeded) {
    op->result = std::move(output.value);
  }
  // A catalogue operation released while in flight still gets here, and its finish step may just
  // have set a result nobody can use.
  if (op->released) op->result.reset();
  if (!op->heldByCatalogue) live_.erase(op->id);
  if (catalogOperation) {
    catalogQueue_.pop_front();
    // Comes after finish, so the next job is made from the table just swapped in.
    SubmitNextCatalogOperation();
  }
}

void AssetCatalog::Deliver(const std::shared_ptr<Operation>& op) {
  if (op->status != LoadStatus::Succeeded && op->status != LoadStatus::Failed) return;
  if (op->status == LoadStatus::Failed && !op->failed.empty()) {
    // The list is moved out before the loop, so a callback that adds or clears callbacks does not
    // disturb the iteration.
    auto callbacks = std::move(op->failed);
    op->failed.clear();
    for (auto& callback : callbacks) {
      // Checked before each call, because the previous callback may have released the operation.
      if (op->released) return;
      callback(op->error);
    }
  }
  op->failed.clear();
  // These run after success and failure alike, and after the failure callbacks.
  if (!op->completed.empty()) {
    auto callbacks = std::move(op->completed);
    op->completed.clear();
    for (auto& callback : callbacks) {
      if (op->released) return;
      callback(op);
    }
  }
}

}  // namespace catalog
