#pragma once

#include <cstdint>

namespace songgen {

// The song's grid: 4/4 bars of sixteen sixteenth-note steps. Every sound that starts on the grid
// starts at the integer sample StepSample returns, and the chart uses the same function, which is
// what keeps the chart's taps exactly on the synthesised attacks.
class Timing {
public:
    Timing(double bpm, int sampleRate, double swing, std::int64_t originSample);

    static constexpr int kStepsPerBeat = 4;
    static constexpr int kStepsPerBar = 16;

    // Sample (frame) at which step `step` begins; odd steps are delayed by the swing.
    std::int64_t StepSample(int step) const;
    std::int64_t BarSample(int bar) const { return StepSample(bar * kStepsPerBar); }
    // Length of `steps` straight (unswung) steps, in samples.
    std::int64_t StepsLength(double steps) const;

    double Bpm() const { return bpm_; }
    int SampleRate() const { return sampleRate_; }
    double SamplesPerStep() const { return samplesPerStep_; }
    double SamplesPerBeat() const { return samplesPerStep_ * kStepsPerBeat; }
    double SecondsPerBeat() const { return 60.0 / bpm_; }
    std::int64_t Origin() const { return origin_; }

private:
    double bpm_ = 120.0;
    int sampleRate_ = 44100;
    double swing_ = 0.0;
    std::int64_t origin_ = 0;
    double samplesPerStep_ = 0.0;
};

}  // namespace songgen
