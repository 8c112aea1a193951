#pragma once
// The sound card, opened off the path to the first frame. Starting SDL's audio can take a while
// (a sound server to reach, devices to list, and when none answers, a driver that takes its time
// to let go), so it runs on a worker thread from Open; the device itself opens on the main thread
// in the first Advance after that, so that the mixer's rate is set while nothing pulls it. Until
// then nothing pulls the mixer: sources keep their positions, nothing is heard, and whatever
// follows the song's position waits with it. Without a sound card it plays through the headless
// device, pulled by the frames from then on, and the log says so.
//
// A start that does not return within its limit (3 s) is given up: the game plays through the
// headless device as after a failed start, and the log says why. The worker is left to finish on
// its own; it holds only its own share, so nothing it touches goes away under it, and the quit
// never waits for it.
//
// The worker's share keeps SDL's audio started until Close, so a device that fails to open lets
// go at once and the driver's slow stop comes with Close, after the player has left. Main thread
// only, but for the worker's own share.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/audio/AudioDevice.h"

namespace engine {

class SdlDeferredAudioDevice : public AudioDevice {
 public:
  // The stages, for tests. `start` runs on the worker and says whether a sound output may open
  // (its error text otherwise); `open` runs on the main thread once `start` has returned and
  // gives the device to play through, open on the mixer (never null); `stop` runs on the main
  // thread at Close, after `start` has returned, when it said true.
  struct Stages {
    std::function<bool(std::string& error)> start;
    std::function<std::unique_ptr<AudioDevice>(AudioMixer& mixer, bool started, const std::string& error)> open;
    std::function<void()> stop;
    // How long `start` may take before the device gives up on it and plays through `open` as
    // after a failed start; the worker is then left to finish on its own.
    std::chrono::milliseconds startLimit{3000};
  };

  // SDL's audio: a float stereo device of 48 kHz with a 256-frame buffer (about 5 ms), or the
  // headless device.
  SdlDeferredAudioDevice();
  explicit SdlDeferredAudioDevice(Stages stages);
  ~SdlDeferredAudioDevice() override;

  // Starts the worker and returns at once; true.
  bool Open(AudioMixer& mixer) override;
  // Waits for a worker still running until its start limit runs out (then leaves it), then
  // closes the device. Idempotent.
  void Close() override;
  bool IsOpen() const override { return mixer_ != nullptr; }
  // A device that comes up later starts silenced too.
  void Silence() override;
  bool IsPlaying() const override { return device_ && device_->IsPlaying(); }
  // The device's, once it is up; until then the mixer's rate and no latency.
  int SampleRate() const override;
  int LatencyFrames() const override { return device_ ? device_->LatencyFrames() : 0; }
  // Takes the device up once the worker is done, then passes the frame on to it.
  void Advance(double dtSeconds) override;

  // The device played through; null until it is up.
  AudioDevice* device() const { return device_.get(); }

 private:
  Stages stages_;
  AudioMixer* mixer_ = nullptr;
  std::unique_ptr<AudioDevice> device_;
  // One start of SDL's audio, shared by the worker and the device: the worker writes `started`
  // and `error`, then sets `done`; the main thread reads them only once it sees `done`.
  struct Start {
    std::atomic<bool> done{false};
    bool started = false;
    std::string error;
  };
  // Takes in a start that has finished (joins its worker); false while it still runs.
  bool StartFinished();
  // Gives up on a start still running: its worker goes on alone.
  void AbandonStart();
  // Undoes a start given up on that has since finished, when it said SDL's audio is up.
  void UndoAbandonedStart();

  std::shared_ptr<Start> start_;
  std::shared_ptr<Start> abandoned_;  // a start given up on, until it is seen to finish
  std::thread worker_;
  std::chrono::steady_clock::time_point startDeadline_{};
  bool started_ = false;  // the start that finished said SDL's audio is up
  std::string error_;
  bool silenced_ = false;
};

}  // namespace engine
