#pragma once
// The output the mixer plays through; seen only by the frame loop (the game sees AudioSource).
// Two kinds exist: a sound-card device that pulls the mixer from its own callback thread, and a
// headless one that the frame loop pulls (Advance) so that audio time is frame time, exactly.
//
// Life: Open(mixer) sets the mixer's sample rate and starts pulling it; Close() stops and waits
// until no callback runs, then tells the mixer (DeviceStopped). The mixer must outlive the time
// the device is open. Main thread only.
namespace engine {

class AudioMixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // True on success. On failure a line saying why is logged and the device stays closed; the
  // caller falls back to the headless device.
  virtual bool Open(AudioMixer& mixer) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Stops the sound at once: the device stays open but no longer pulls the mixer, so nothing
  // more is heard. For a game that is closing: it goes quiet before the slower Close (a sound
  // server may keep Close waiting for its next request). Close still follows; idempotent.
  virtual void Silence() = 0;
  // True while open and pulling the mixer (not silenced).
  virtual bool IsPlaying() const = 0;
  // Output frames per second while open.
  virtual int SampleRate() const = 0;
  // Frames between the mixer consuming a frame and that frame reaching the speaker, as well as
  // the device can tell (its buffer); 0 for the headless device. Divide by SampleRate() for
  // seconds: that is the delay to give whatever must line up with what is heard.
  virtual int LatencyFrames() const = 0;
  // Once per frame with the frame's unscaled duration. The headless device mixes exactly that much
  // audio now; a sound-card device does nothing (its own clock pulls the mixer).
  virtual void Advance(double dtSeconds) = 0;
};

}  // namespace engine
