/*
 * Moves the slow start of audio onto a worker thread and puts a real device behind it later, from
 * Advance on the main thread. Open gives the worker a shared Start, which Advance polls through
 * StartFinished. If the deadline passes first, the Start moves to abandoned_, and a later Open or
 * Close undoes it once it has finished. A start taken in as successful is balanced by the stop
 * stage in Close.
 */
#include "platform/engine/backend/sdl/audio/SdlDeferredAudioDevice.h"

#include <SDL.h>

#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "platform/engine/backend/sdl/audio/SdlAudioDevice.h"

namespace engine {

namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 256;  // about 5 ms at 48 kHz

SdlDeferredAudioDevice::Stages SdlStages() {
  SdlDeferredAudioDevice::Stages stages;
  stages.start = [](std::string& error) {
    const bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // SDL keeps its error text per thread, so it is copied here on the worker, before the cleanup
    // below frees it.
    if (!up) error = SDL_GetError();
    // The worker is not a thread SDL made, so SDL would never free what it keeps per thread.
    SDL_TLSCleanup();
    return up;
  };
  stages.open = [](AudioMixer& mixer, bool started, const std::string& error) -> std::unique_ptr<AudioDevice> {
    if (started) {
      auto card = std::make_unique<SdlAudioDevice>(kRate, kBufferFrames);
      // The card takes and drops its own count on SDL's audio subsystem, so a failed Open falls
      // through to the headless device without undoing the worker's start.
      if (card->Open(mixer)) return card;
    } else {
      Log::Warningf("Audio device: SDL audio is unavailable ({0}); using the headless audio device", error);
    }
    Log::Warning("No sound card: the game runs silent, with audio time following frame time");
    auto pulled = std::make_unique<HeadlessAudioDevice>(kRate);
    pulled->Open(mixer);
    return pulled;
  };
  stages.stop = [] { SDL_QuitSubSystem(SDL_INIT_AUDIO); };
  return stages;
}

}  // namespace

SdlDeferredAudioDevice::SdlDeferredAudioDevice() : SdlDeferredAudioDevice(SdlStages()) {}

SdlDeferredAudioDevice::SdlDeferredAudioDevice(Stages stages) : stages_(std::move(stages)) {}

SdlDeferredAudioDevice::~SdlDeferredAudioDevice() { Close(); }

bool SdlDeferredAudioDevice::Open(AudioMixer& mixer) {
  Close();
  mixer_ = &mixer;
  silenced_ = false;
  start_ = std::make_shared<Start>();
  startDeadline_ = std::chrono::steady_clock::now() + stages_.startLimit;
  UndoAbandonedStart();
  if (abandoned_) {
    // SDL's audio cannot be started twice at once: this open plays through the headless device.
    start_->error = "an earlier start has not returned";
    // No worker runs on this path. With done set by hand and started left false, the first Advance
    // treats it as a failed start and passes this error on.
    start_->done.store(true, std::memory_order_release);
    return true;
  }
  // Captures the shared Start and a copy of the stage, not `this`, so a detached worker can
  // outlive the device.
  worker_ = std::thread([start = start_, run = stages_.start] {
    start->started = run ? run(start->error) : false;
    start->done.store(true, std::memory_order_release);
  });
  return true;
}

bool SdlDeferredAudioDevice::StartFinished() {
  if (!start_ || !start_->done.load(std::memory_order_acquire)) return false;
  if (worker_.joinable()) worker_.join();
  started_ = start_->started;
  error_ = start_->error;
  start_.reset();
  return true;
}

void SdlDeferredAudioDevice::AbandonStart() {
  if (!start_) return;
  // Detaching needs a joinable worker. A Start filled in by Open has none, but it is already done,
  // so StartFinished clears it before this point.
  worker_.detach();
  abandoned_ = std::move(start_);
  started_ = false;
}

void SdlDeferredAudioDevice::UndoAbandonedStart() {
  if (!abandoned_ || !abandoned_->done.load(std::memory_order_acquire)) return;
  if (abandoned_->started && stages_.stop) stages_.stop();
  abandoned_.reset();
}

void SdlDeferredAudioDevice::Advance(double dtSeconds) {
  if (!mixer_) return;
  if (!device_) {
    if (!StartFinished()) {
      if (std::chrono::steady_clock::now() < startDeadline_) return;
      AbandonStart();
      const double limit = std::chrono::duration<double>(stages_.startLimit).count();
      error_ = Format("it did not answer within {0} s", limit);
    }
    device_ = stages_.open(*mixer_, started_, error_);
    if (!device_) return;
    if (silenced_) device_->Silence();
  }
  device_->Advance(dtSeconds);
}

void SdlDeferredAudioDevice::Silence() {
  silenced_ = true;
  if (device_) device_->Silence();
}

int SdlDeferredAudioDevice::SampleRate() const {
  if (device_) return device_->SampleRate();
  return mixer_ ? mixer_->SampleRate() : 0;
}

void SdlDeferredAudioDevice::Close() {
  if (start_) {
    // Quitting during the start waits for it at most until its limit runs out.
    while (!StartFinished() && std::chrono::steady_clock::now() < startDeadline_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    AbandonStart();
  }
  if (device_) {
    device_->Close();
    device_.reset();
  }
  // Runs after the device is closed, since the device plays on what this stops. An abandoned start
  // left started_ false, so the next line handles that one instead.
  if (mixer_ && started_ && stages_.stop) stages_.stop();
  UndoAbandonedStart();
  started_ = false;
  error_.clear();
  mixer_ = nullptr;
}

}  // namespace engine
