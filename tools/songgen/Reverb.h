#pragma once

#include <vector>

#include "tools/songgen/StereoBuffer.h"

namespace songgen {

// A feedback-delay-network room: eight damped delay lines mixed by a Hadamard matrix, fed
// through two diffusing all-passes after a short pre-delay.
class Reverb {
public:
    // decaySeconds: time for the tail to fall by 60 dB; dampingHz: the tail's low-pass cutoff.
    Reverb(int sampleRate, double decaySeconds, double dampingHz, double preDelaySeconds);

    // Adds the reverberated `send` into `mix`, scaled by `wet`.
    void Process(const StereoBuffer& send, StereoBuffer& mix, float wet);

private:
    int sampleRate_ = 44100;
    double decaySeconds_ = 1.5;
    double dampingHz_ = 6000.0;
    int preDelay_ = 0;
};

}  // namespace songgen
