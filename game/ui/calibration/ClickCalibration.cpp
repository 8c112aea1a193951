/*
 * Makes the click sound and measures taps against it. ClickFrame is the one formula for where a
 * click starts; the clip, the tap test and the end of the round all use it, so sound and
 * measurement cannot drift apart.
 */
#include "game/ui/calibration/ClickCalibration.h"

#include <cmath>

#include "platform/engine/audio/AudioClip.h"

namespace trilane {

namespace {
constexpr double kBeatFrames = ClickCalibration::kBeatSeconds * ClickCalibration::kRate;
constexpr double kLeadFrames = ClickCalibration::kLeadSeconds * ClickCalibration::kRate;
}  // namespace

std::shared_ptr<const engine::AudioClip> ClickCalibration::MakeClickClip() {
  // A full beat follows the last click: 504000 + 24000 = 528000 frames, or 11 seconds.
  const int length = static_cast<int>(ClickFrame(kClicks - 1) + kBeatFrames);
  std::vector<float> pcm(static_cast<size_t>(length), 0.0f);
  const int clickFrames = static_cast<int>(kClickSeconds * kRate);
  constexpr double kTwoPi = 6.283185307179586;
  for (int k = 0; k < kClicks; ++k) {
    const int at = static_cast<int>(ClickFrame(k));
    // A wood-block tick: a high tone over a lower body, both dying fast. Every fourth click is
    // higher, so a player can count along.
    const double tone = k % 4 == 0 ? 2200.0 : 1700.0;
    for (int i = 0; i < clickFrames && at + i < length; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double decay = std::exp(-t / 0.006);
      // The two amplitudes add up to 0.8 at most, so the samples stay within full scale.
      const double s = 0.55 * std::sin(kTwoPi * tone * t) + 0.25 * std::sin(kTwoPi * tone * 0.5 * t);
      pcm[static_cast<size_t>(at + i)] = static_cast<float>(s * decay);
    }
  }
  return engine::AudioClip::FromPcm("CalibrationClick", 1, kRate, std::move(pcm));
}

double ClickCalibration::ClickFrame(int k) { return kLeadFrames + k * kBeatFrames; }

int ClickCalibration::ClickAtOrBefore(double frame) {
  // Written as a negation so that NaN also gives -1.
  if (!(frame >= kLeadFrames)) return -1;
  const double k = std::floor((frame - kLeadFrames) / kBeatFrames);
  return k >= kClicks ? kClicks - 1 : static_cast<int>(k);
}

// Frame 73200 is 1.05 beats past the lead, so it goes to click 1 at 72000 and counts as 25 ms
// late. Several taps may count against the same click.
bool ClickCalibration::Tap(double frame) {
  if (!std::isfinite(frame) || Done(frame)) return false;
  const double k = std::round((frame - kLeadFrames) / kBeatFrames);
  if (k < 0 || k >= kClicks) return false;
  const double offsetFrames = frame - ClickFrame(static_cast<int>(k));
  // Exactly half way between two clicks belongs to neither.
  if (std::fabs(offsetFrames) >= kBeatFrames / 2) return false;
  offsetsMs_.push_back(offsetFrames * 1000.0 / kRate);
  return true;
}

bool ClickCalibration::Done(double heardFrame) const {
  // The time limit is frame 504000 + 12000 = 516000, while the clip is still playing.
  return static_cast<int>(offsetsMs_.size()) >= kTapsWanted || heardFrame >= ClickFrame(kClicks - 1) + kBeatFrames / 2;
}

}  // namespace trilane
