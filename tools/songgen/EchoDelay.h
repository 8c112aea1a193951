#pragma once

#include "tools/songgen/StereoBuffer.h"

namespace songgen {

// A ping-pong echo whose repeats darken as they fade.
class EchoDelay {
public:
    EchoDelay(int delaySamples, float feedback, double toneHz, int sampleRate)
        : delay_(delaySamples), feedback_(feedback), toneHz_(toneHz), sampleRate_(sampleRate)
    {
    }

    // Adds the echoes of `send` into `mix`, scaled by `wet`.
    void Process(const StereoBuffer& send, StereoBuffer& mix, float wet) const;

private:
    int delay_ = 1;
    float feedback_ = 0.3f;
    double toneHz_ = 4000.0;
    int sampleRate_ = 44100;
};

}  // namespace songgen
