#pragma once
// The choreography library's hub: the registry of loaded choreographies, the listeners per event
// ID, and the music players that deliver events to them. One per game (Choreographer::Instance,
// set when made, cleared when destroyed). Main thread only; nothing here locks.
//
// Listeners. A listener is registered by an owner (any stable address, usually the object whose
// method it calls) for one event ID; an owner has at most one listener per event ID (registering
// again replaces it, so a rebuilt chart never hears its events twice). Listeners of an event ID
// are called in registration order. A listener may register, unregister (itself or others), seek,
// pause or load songs while it runs: an unregistered listener is not called again, a new one hears
// the next event, and a player that is moved stops delivering the span it was in. It must not
// destroy the player that called it.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/choreography/Choreography.h"

namespace choreo {

class MusicPlayer;

class Choreographer {
 public:
  using Listener = std::function<void(const ChoreoEvent&)>;

  static Choreographer* Instance;

  Choreographer();
  ~Choreographer();
  Choreographer(const Choreographer&) = delete;
  Choreographer& operator=(const Choreographer&) = delete;

  // Registry, keyed by choreography name. Loading the same object again changes nothing; another
  // object of an already loaded name replaces it (with a warning). False for a null choreography.
  bool LoadChoreography(std::shared_ptr<const Choreography> choreography);
  // False when no choreography of that name is loaded. A player that plays it keeps it alive.
  bool UnloadChoreography(const std::string& name);
  void UnloadAllChoreographies();
  // Null when none of that name is loaded.
  std::shared_ptr<const Choreography> GetChoreography(const std::string& name) const;
  const std::vector<std::shared_ptr<const Choreography>>& GetLoadedChoreographies() const { return loaded_; }

  void RegisterForEvents(const std::string& eventId, const void* owner, Listener listener);
  void UnregisterForEvents(const std::string& eventId, const void* owner);
  void UnregisterForAllEvents(const void* owner);
  int GetListenerCount(const std::string& eventId) const;

  // The library's music player: the first one made with this library still alive; null if none.
  MusicPlayer* GetMusicPlayer() const { return players_.empty() ? nullptr : players_.front(); }
  // For every player whose song has this choreography's name (see MusicPlayer).
  void FlushDelayedEvents(const Choreography& choreography);
  void ResetTimings(const Choreography& choreography);

  // Calls the listeners of `eventId` with `event` (used by MusicPlayer).
  void DeliverEvent(const std::string& eventId, const ChoreoEvent& event);

 private:
  friend class MusicPlayer;

  struct Entry {
    const void* owner = nullptr;
    Listener listener;
    bool removed = false;
  };

  void AddPlayer(MusicPlayer* player);
  void RemovePlayer(MusicPlayer* player);
  void RemoveEntries(const std::function<bool(const std::string& eventId, const Entry& entry)>& match);
  void Compact();

  std::vector<std::shared_ptr<const Choreography>> loaded_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
  std::vector<MusicPlayer*> players_;
  int dispatchDepth_ = 0;
  bool compactPending_ = false;
};

}  // namespace choreo
