#pragma once

#include "tools/songgen/StereoBuffer.h"

namespace songgen {

struct MasteringReport {
    float inputPeakDb = 0.0f;
    float gainDb = 0.0f;           // make-up gain applied before the limiter
    float maxReductionDb = 0.0f;   // deepest gain reduction of the limiter
    float peakDb = 0.0f;           // final sample peak
    float loudRmsDb = 0.0f;        // RMS of the loud passages after mastering
};

// Brings a raw mix to a steady level without clipping: a high-pass at 28 Hz, make-up gain to a target RMS for the
// loud passages, a linked look-ahead limiter and a final peak normalisation to the ceiling. The
// limiter reads ahead but delays nothing, so every attack stays on the sample where it was.
class Mastering {
public:
    Mastering(int sampleRate, float targetRmsDb, float ceilingDb)
        : sampleRate_(sampleRate), targetRmsDb_(targetRmsDb), ceilingDb_(ceilingDb)
    {
    }

    MasteringReport Process(StereoBuffer& audio) const;

    // RMS in dBFS of the loud passages: the 90th percentile of 400 ms windows of the mono sum.
    static float LoudRmsDb(const StereoBuffer& audio, int sampleRate);
    static float PeakDb(const StereoBuffer& audio);

private:
    int sampleRate_ = 44100;
    float targetRmsDb_ = -14.0f;
    float ceilingDb_ = -1.2f;
};

}  // namespace songgen
