#pragma once
// One round of the audio-offset calibration: a steady click and the taps a player makes along
// it. The click is a clip made here (no file): kLeadSeconds of silence, then kClicks clicks
// kBeatSeconds apart, each starting exactly on its frame. A tap is given as the clip frame heard
// at the moment the finger landed (the touch's own time mapped onto the click's music clock); it
// counts against the nearest click of the round when it lies within half a beat of one, and its
// offset is the heard frame minus that click, in ms (positive: late). The round is over once
// kTapsWanted taps count, or half a beat after the last click is heard; OffsetRule::FromTaps then
// says whether the taps agree and what offset they propose.
//
// Units: frames of the click clip (kRate per second). Pure; main thread only.
#include <memory>
#include <vector>

#include "game/data/store/OffsetRule.h"

namespace engine {
class AudioClip;
}

namespace trilane {

class ClickCalibration {
 public:
  static constexpr int kRate = 48000;
  static constexpr double kBeatSeconds = 0.5;   // 120 clicks a minute
  static constexpr double kLeadSeconds = 1.0;   // before the first click
  static constexpr double kClickSeconds = 0.03; // the sound of one click
  static constexpr int kClicks = 20;
  static constexpr int kTapsWanted = 12;

  // The click clip: mono at kRate, the lead, the clicks and half a beat after the last.
  static std::shared_ptr<const engine::AudioClip> MakeClickClip();
  // The clip frame where click `k` (from 0) starts.
  static double ClickFrame(int k);
  // The last click that starts at or before `frame`; -1 before the first.
  static int ClickAtOrBefore(double frame);

  // A new round: no taps.
  void Start() { offsetsMs_.clear(); }
  // A tap heard at clip frame `frame`. True when it counts (within half a beat of a click of the
  // round and the round not over); false, and nothing kept, otherwise.
  bool Tap(double frame);
  // The round is over at heard frame `heardFrame`.
  bool Done(double heardFrame) const;
  // Offsets of the taps that counted, in tap order.
  const std::vector<double>& offsetsMs() const { return offsetsMs_; }
  OffsetRule::Proposal Propose(int currentOffsetMs) const { return OffsetRule::FromTaps(offsetsMs_, currentOffsetMs); }

 private:
  std::vector<double> offsetsMs_;
};

}  // namespace trilane
