/*
 * Chains the catalogue's start-up steps through callbacks: initialise, check, update if names came
 * back, then notify the listeners. A step's failure does not stop the chain, and without a
 * catalogue AAInit goes straight to Completed().
 */
#include "game/startup/AAManager.h"

#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace trilane {

AAManager::AAManager() {
  if (!instance_) instance_ = this;
}

AAManager::~AAManager() {
  if (instance_ == this) instance_ = nullptr;
}

std::string AAManager::RemotePath() {
#ifndef NDEBUG
  return "test";
#else
  // The flag is false until AAInit has read it, so an earlier call gets "production".
  return debugFlag ? "test" : "production";
#endif
}

void AAManager::AAInit() {
  catalog::AssetCatalog* cat = catalog::AssetCatalog::Instance();
  if (cat) {
    cat->InitializeAsync([this](catalog::LoadStatus) { InitDone(); });
  } else {
    engine::Log::Error("No asset catalogue: start-up goes on with nothing to check");
  }
  // Without a preference store the flag is off (and start-up says nothing more about it).
  debugFlag = engine::PlayerPrefs::Instance() && PrefStore().Read(keys::CatalogDebugFlag) == 1;
  // Comes last so that the listeners find debugFlag already read.
  if (!cat) Completed();
}

void AAManager::InitDone() { CheckCatalogs(); }

void AAManager::CheckCatalogs() {
  engine::Log::Info("Check  Catalogs");
  // A repeated AAInit must not act on names left from the previous check.
  catalogsToUpdate.clear();
  catalog::AssetCatalog* cat = catalog::AssetCatalog::Instance();
  checkHandle_ = cat->CheckForCatalogUpdates([this, cat](catalog::LoadStatus status, const std::vector<std::string>& names) {
    // A failed check leaves the list empty: start-up goes on without an update.
    if (status == catalog::LoadStatus::Succeeded) catalogsToUpdate = names;
    engine::Log::Infof("Status {0}", catalog::ToText(status));
    engine::Log::Infof("Need Update Catalogs Count {0}", catalogsToUpdate.size());
    if (!catalogsToUpdate.empty()) {
      updateHandle_ = cat->UpdateCatalogs(catalogsToUpdate, [this, cat](catalog::LoadStatus) {
        engine::Log::Info("Catalogs Update finish");
        Completed();
        // This branch holds both handles; the one below has only the check's to release.
        cat->Release(updateHandle_);
        cat->Release(checkHandle_);
      });
    } else {
      Completed();
      cat->Release(checkHandle_);
    }
  });
}

void AAManager::Completed() {
  // Walks a copy, so a listener that adds or removes entries cannot invalidate the loop.
  auto listeners = onAAInitCompleted;
  for (auto& fn : listeners)
    if (fn) fn();
}

}  // namespace trilane
