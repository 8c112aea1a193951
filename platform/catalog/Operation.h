#pragma once
// The state of one catalogue operation (a load, a download-size query, an initialisation, a check
// or an update), shared by the catalogue and every handle to it. Main thread only: workers never
// see it; the catalogue changes it from Pump alone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/LoadError.h"

namespace catalog {

enum class LoadStatus { None, Loading, Succeeded, Failed };

// "None", "Loading", "Succeeded", "Failed": the form the start-up log prints.
std::string ToText(LoadStatus status);

struct Operation;

// Operations that were given callbacks after they had completed; the catalogue runs those on its
// next Pump.
using LateCallbacks = std::map<std::uint64_t, std::weak_ptr<Operation>>;

struct Operation {
  std::uint64_t id = 0;
  std::string address;  // the address asked for; a short description for catalog operations
  LoadStatus status = LoadStatus::Loading;
  float percent = 0;    // 0..1; 1 once done, successful or not
  LoadError error;
  std::shared_ptr<void> result;  // the decoded asset; null until success and after release
  bool released = false;
  // False for operations that hold no asset (initialisation, download size): the catalogue
  // forgets them once they have completed, so a caller that never releases them leaks nothing.
  bool heldByCatalogue = true;
  std::weak_ptr<LateCallbacks> late;

  // Run once, from Pump, when the operation ends (failure callbacks first), or on the Pump after
  // they were added to an operation that had already ended. Never run after release.
  std::vector<std::function<void(const std::shared_ptr<Operation>&)>> completed;
  std::vector<std::function<void(const LoadError&)>> failed;
};

}  // namespace catalog
