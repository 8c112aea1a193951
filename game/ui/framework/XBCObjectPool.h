#pragma once
// XBCObjectPool: the process-wide registry of named object pools. A pool is made the first time
// its name is asked for and lives, with the objects waiting in it, until the process ends (or
// Clear, for a test that builds a fresh game). A name belongs to the type it was first asked
// for: asking for it with another type is refused (null, with a log line). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "game/ui/framework/XObjectPool.h"
#include "platform/engine/Log.h"

namespace trilane {

class XBCObjectPool {
 public:
  template <typename T>
  static XObjectPool<T>* CreateObjectPool(const std::string& poolName) {
    auto it = pools_.find(poolName);
    if (it == pools_.end())
      it = pools_.emplace(poolName, Entry{std::type_index(typeid(T)), std::make_unique<XObjectPool<T>>()}).first;
    if (it->second.type != std::type_index(typeid(T))) {
      engine::Log::Errorf("XBCObjectPool: pool {0} holds another type of object", poolName);
      return nullptr;
    }
    return static_cast<XObjectPool<T>*>(it->second.pool.get());
  }

  // Drops every pool and the objects waiting in them; pointers to the pools dangle afterwards.
  static void Clear() { pools_.clear(); }

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<XObjectPoolBase> pool;
  };
  inline static std::map<std::string, Entry> pools_;
};

}  // namespace trilane
