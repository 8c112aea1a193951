#pragma once
// The level scene put together as the program does it (with the built pictures), with a song of evenly spaced taps that
// keeps about `notesInFlight` notes between their spawn line and the bottom edge. The runner is
// invincible, so unplayed notes cost nothing and the run outlasts any measurement (150 s of song).
// The backend is opened on the rig's engine before the scene is built; a rig whose backend would
// not open reports it through ok() and must not be stepped.
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "platform/engine/Backend.h"
#include "platform/engine/render/DrawList.h"

namespace bench {

class PlayBenchRig {
 public:
  // `open`: whether the backend is opened (drawn frames) or only adopted (logic alone).
  PlayBenchRig(int notesInFlight, std::unique_ptr<engine::Backend> backend, bool open);
  ~PlayBenchRig();
  PlayBenchRig(const PlayBenchRig&) = delete;
  PlayBenchRig& operator=(const PlayBenchRig&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // One frame of game logic, not drawn.
  void LogicFrame();
  // One frame of game logic, drawn and presented by the backend (after its events are taken).
  void DrawnFrame();
  int liveNotes() const;
  // What the last drawn frame drew.
  const engine::DrawList& lastDrawn() const { return list_; }

 private:
  std::string folder_;
  std::unique_ptr<trilane::GameHost> host_;
  engine::Backend* backend_ = nullptr;
  engine::DrawList list_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace bench
