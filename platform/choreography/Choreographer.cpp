/*
 * Keeps loaded choreographies by name and passes events to the listeners registered for their ID.
 * Removal during a dispatch only marks an entry; Compact erases marked entries once dispatchDepth_
 * is back to zero, so the lists DeliverEvent is walking keep their elements in place. Players are
 * held as raw pointers, added and removed through AddPlayer and RemovePlayer, and are told to
 * detach when the library is destroyed.
 */
#include "platform/choreography/Choreographer.h"

#include <algorithm>

#include "platform/choreography/MusicPlayer.h"
#include "platform/engine/Log.h"

namespace choreo {

Choreographer* Choreographer::Instance = nullptr;

Choreographer::Choreographer() { Instance = this; }

Choreographer::~Choreographer() {
  for (MusicPlayer* player : players_) player->DetachFromLibrary();
  // A library made later has taken over Instance, so destroying an older one must leave the
  // pointer alone.
  if (Instance == this) Instance = nullptr;
}

bool Choreographer::LoadChoreography(std::shared_ptr<const Choreography> choreography) {
  if (!choreography) {
    engine::Log::Warning("Choreographer: asked to load no choreography");
    return false;
  }
  for (auto& loaded : loaded_) {
    if (loaded->GetName() != choreography->GetName()) continue;
    if (loaded != choreography) {
      engine::Log::Warningf("Choreographer: a second choreography named \"{0}\" replaces the one loaded",
                            choreography->GetName());
      // Takes over the same slot, so the order of loaded_ is kept; anyone still holding the old
      // shared_ptr keeps the old object alive.
      loaded = std::move(choreography);
    }
    return true;
  }
  loaded_.push_back(std::move(choreography));
  return true;
}

bool Choreographer::UnloadChoreography(const std::string& name) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& c) { return c->GetName() == name; });
  if (it == loaded_.end()) return false;
  loaded_.erase(it);
  return true;
}

void Choreographer::UnloadAllChoreographies() { loaded_.clear(); }

std::shared_ptr<const Choreography> Choreographer::GetChoreography(const std::string& name) const {
  for (const auto& loaded : loaded_) {
    if (loaded->GetName() == name) return loaded;
  }
  return nullptr;
}

void Choreographer::RegisterForEvents(const std::string& eventId, const void* owner, Listener listener) {
  if (!listener) return;
  // This may insert a key while DeliverEvent holds a reference to another list; unordered_map
  // keeps references to its elements valid even when it rehashes.
  auto& list = listeners_[eventId];
  for (auto& entry : list) {
    if (entry->owner == owner && !entry->removed) {
      // Replaced, not edited in place: the old listener may be running right now.
      entry->removed = true;
      compactPending_ = true;
    }
  }
  // Added before compacting, so the list is not empty and its map entry survives.
  list.push_back(std::make_shared<Entry>(Entry{owner, std::move(listener), false}));
  if (dispatchDepth_ == 0 && compactPending_) Compact();
}

void Choreographer::UnregisterForEvents(const std::string& eventId, const void* owner) {
  RemoveEntries([&](const std::string& id, const Entry& entry) { return id == eventId && entry.owner == owner; });
}

void Choreographer::UnregisterForAllEvents(const void* owner) {
  RemoveEntries([&](const std::string&, const Entry& entry) { return entry.owner == owner; });
}

void Choreographer::RemoveEntries(const std::function<bool(const std::string&, const Entry&)>& match) {
  for (auto& [id, list] : listeners_) {
    for (auto& entry : list) {
      if (!entry->removed && match(id, *entry)) {
        entry->removed = true;
        compactPending_ = true;
      }
    }
  }
  if (dispatchDepth_ == 0 && compactPending_) Compact();
}

void Choreographer::Compact() {
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    std::erase_if(it->second, [](const auto& entry) { return entry->removed; });
    it = it->second.empty() ? listeners_.erase(it) : std::next(it);
  }
  compactPending_ = false;
}

int Choreographer::GetListenerCount(const std::string& eventId) const {
  auto it = listeners_.find(eventId);
  if (it == listeners_.end()) return 0;
  // Entries marked during a dispatch are still in the list, so they are left out of the count.
  return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const auto& e) { return !e->removed; }));
}

void Choreographer::DeliverEvent(const std::string& eventId, const ChoreoEvent& event) {
  auto it = listeners_.find(eventId);
  if (it == listeners_.end()) return;
  // The vector stays where it is while depth > 0 (nothing erases map entries then), but it may
  // grow, so entries are taken by index and held while they run.
  std::vector<std::shared_ptr<Entry>>& list = it->second;
  // Fixed before the first call: with two entries, a listener added by the first lands at index 2
  // and is not reached in this pass.
  const size_t count = list.size();
  ++dispatchDepth_;
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Entry> entry = list[i];
    if (!entry->removed) entry->listener(event);
  }
  --dispatchDepth_;
  // When deliveries nest, only the outermost one compacts, since an outer loop still indexes its
  // list.
  if (dispatchDepth_ == 0 && compactPending_) Compact();
}

void Choreographer::AddPlayer(MusicPlayer* player) { players_.push_back(player); }

void Choreographer::RemovePlayer(MusicPlayer* player) { std::erase(players_, player); }

void Choreographer::FlushDelayedEvents(const Choreography& choreography) {
  for (MusicPlayer* player : std::vector<MusicPlayer*>(players_)) {
    const auto& song = player->GetCurrentChoreography();
    // Matched by name rather than by object, so a player still holding a choreography since
    // replaced in the registry is reached too.
    if (song && song->GetName() == choreography.GetName()) player->FlushDelayedEvents();
  }
}

void Choreographer::ResetTimings(const Choreography& choreography) {
  for (MusicPlayer* player : std::vector<MusicPlayer*>(players_)) {
    const auto& song = player->GetCurrentChoreography();
    if (song && song->GetName() == choreography.GetName()) player->ResetTimings();
  }
}

}  // namespace choreo
