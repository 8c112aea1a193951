/*
 * Adds a room tail to a mix. Each input channel runs through a pre-delay and two all-passes into
 * four of the eight delay lines, whose damped outputs are both heard and fed back through the
 * Hadamard mix. The lines and filters are local to Process, so each call starts from silence, and
 * the tail stops with the last frame of the send.
 */
#include "tools/songgen/Reverb.h"

#include <array>
#include <cmath>

#include "tools/songgen/Dsp.h"

namespace songgen {

namespace {

constexpr int kLines = 8;

// A ring buffer whose current slot holds the oldest sample. Read must come before Write in each
// frame to get the full delay of `length` frames; the length must be at least 1.
class DelayLine {
public:
    explicit DelayLine(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
    float Read() const { return buffer_[pos_]; }
    void Write(float v)
    {
        buffer_[pos_] = v;
        if (++pos_ == buffer_.size()) pos_ = 0;
    }

private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

// Passes all frequencies at equal level and only smears them in time. The same gain must feed back
// and forward, or the response would no longer be flat.
class AllPass {
public:
    AllPass(int length, float gain) : line_(length), gain_(gain) {}
    float Process(float in)
    {
        const float delayed = line_.Read();
        const float v = in + gain_ * delayed;
        line_.Write(v);
        return delayed - gain_ * v;
    }

private:
    DelayLine line_;
    float gain_ = 0.5f;
};

// Three rounds of butterflies at distances 1, 2 and 4 replace a full 8 by 8 multiplication. kLines
// must remain a power of two, and the scale factor below must match it.
void Hadamard(std::array<float, kLines>& x)
{
    for (int h = 1; h < kLines; h *= 2)
        for (int i = 0; i < kLines; i += 2 * h)
            for (int j = i; j < i + h; ++j) {
                const float a = x[static_cast<std::size_t>(j)];
                const float b = x[static_cast<std::size_t>(j + h)];
                x[static_cast<std::size_t>(j)] = a + b;
                x[static_cast<std::size_t>(j + h)] = a - b;
            }
    for (float& v : x) v *= 0.35355339f;  // 1 / sqrt(8): keeps the matrix energy-preserving
}

}  // namespace

Reverb::Reverb(int sampleRate, double decaySeconds, double dampingHz, double preDelaySeconds)
    : sampleRate_(sampleRate), decaySeconds_(decaySeconds), dampingHz_(dampingHz),
      preDelay_(static_cast<int>(preDelaySeconds * sampleRate))
{
}

void Reverb::Process(const StereoBuffer& send, StereoBuffer& mix, float wet)
{
    // Unequal lengths keep the echoes from falling together into an audible pitch.
    const double ms[kLines] = {29.7, 37.1, 41.1, 43.7, 53.3, 59.9, 67.7, 73.1};
    std::vector<DelayLine> lines;
    std::array<float, kLines> gain{};
    std::array<dsp::OnePole, kLines> damp{};
    for (int i = 0; i < kLines; ++i) {
        const int len = static_cast<int>(ms[i] * 0.001 * sampleRate_ * 1.3);
        lines.emplace_back(len);
        // Each pass loses level in proportion to the line's length, so all lines fade at the same
        // rate. At 44100 Hz and 1.5 s, the first line has 1702 frames and a gain of about 0.837;
        // some 38.9 passes fit into 1.5 s and add up to 60 dB.
        gain[static_cast<std::size_t>(i)] =
            static_cast<float>(std::pow(10.0, -3.0 * len / (decaySeconds_ * sampleRate_)));
        damp[static_cast<std::size_t>(i)].Tune(dampingHz_, sampleRate_);
    }
    // A pre-delay of zero still needs one slot, so the shortest delay is one frame.
    DelayLine preL(std::max(1, preDelay_)), preR(std::max(1, preDelay_));
    AllPass diffuseL1(static_cast<int>(0.0047 * sampleRate_), 0.6f), diffuseL2(static_cast<int>(0.0113 * sampleRate_), 0.6f);
    AllPass diffuseR1(static_cast<int>(0.0053 * sampleRate_), 0.6f), diffuseR2(static_cast<int>(0.0127 * sampleRate_), 0.6f);

    const std::int64_t frames = send.Frames();
    std::array<float, kLines> y{};
    for (std::int64_t n = 0; n < frames; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const float inL = preL.Read();
        const float inR = preR.Read();
        preL.Write(send.left[i]);
        preR.Write(send.right[i]);
        const float dl = diffuseL2.Process(diffuseL1.Process(inL));
        const float dr = diffuseR2.Process(diffuseR1.Process(inR));

        for (std::size_t k = 0; k < kLines; ++k) y[k] = damp[k].Process(lines[k].Read());
        float outL = 0.0f, outR = 0.0f;
        // Even lines form the left output and odd ones the right, matching how they are fed below.
        // The feedback mix carries sound across, so a signal on one side spreads to the other.
        for (std::size_t k = 0; k < kLines; k += 2) {
            outL += y[k];
            outR += y[k + 1];
        }
        std::array<float, kLines> fb = y;
        Hadamard(fb);
        for (std::size_t k = 0; k < kLines; ++k) lines[k].Write((k % 2 == 0 ? dl : dr) + gain[k] * fb[k]);
        mix.left[i] += wet * 0.5f * outL;
        mix.right[i] += wet * 0.5f * outR;
    }
}

}  // namespace songgen
