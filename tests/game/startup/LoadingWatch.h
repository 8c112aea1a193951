#pragma once
// Watches the loading screen frame by frame as a player does, and checks what must hold for any
// loading: the bar never goes back, is never full while the screen is up, and never shows the
// same figure for more than a quarter of a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/startup/LoadingUIPanel.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane::test {

class LoadingWatch {
 public:
  struct Seen {
    double t = 0;    // seconds since the watch began
    float work = 0;  // the work's progress reported so far (when the test knows it)
    float fill = 0;  // the bar
    std::string text;
    bool shown = false;
  };

  explicit LoadingWatch(LoadingUIPanel& loading) : loading_(loading) {}

  // Call once after each frame.
  void Frame(double dt, float work) {
    t_ += dt;
    seen_.push_back({t_, work, loading_.fillImage->fillAmount, loading_.progressText->text, loading_.isShown()});
  }
  const std::vector<Seen>& seen() const { return seen_; }

  // When the screen went: the first frame it was not drawn after it had been; -1 if it did not.
  double GoneAt() const {
    bool wasShown = false;
    for (const Seen& s : seen_) {
      if (s.shown) wasShown = true;
      else if (wasShown) return s.t;
    }
    return -1;
  }

  // Each rule reports its first broken frame.
  void ExpectHonest() const {
    ASSERT_GE(GoneAt(), 0) << "the screen never went";
    double wentBack = -1, fullWhileUp = -1, sat = -1, sameSince = 0;
    std::string last;
    float before = 0;
    for (const Seen& s : seen_) {
      if (!s.shown) continue;
      if (s.fill < before && wentBack < 0) wentBack = s.t;
      before = s.fill;
      if (s.fill >= 1.0f && fullWhileUp < 0) fullWhileUp = s.t;
      if (s.text != last) {
        last = s.text;
        sameSince = s.t;
      }
      if (s.t - sameSince > 0.25 + 1e-6 && sat < 0) sat = sameSince;
    }
    EXPECT_LT(wentBack, 0) << "the bar went back at " << wentBack << " s";
    EXPECT_LT(fullWhileUp, 0) << "full at " << fullWhileUp << " s, while the screen stays up until " << GoneAt()
                              << " s";
    EXPECT_LT(sat, 0) << "the bar sits still from " << sat << " s";
  }

 private:
  LoadingUIPanel& loading_;
  double t_ = 0;
  std::vector<Seen> seen_;
};

}  // namespace trilane::test
