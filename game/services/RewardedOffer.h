#pragma once
// RewardedOffer: the one way a panel offers a rewarded video (the death screen's revive, the
// results' multiplier, the home screen's extra heart and event song). It reports the placement
// (ad type and song, for "Ads_Click", "Ads_Suc", "Ads_Return"), plays the video through the
// advert controller, and hands each answer back to the panel only while that panel lives: an
// answer that comes after the panel was destroyed or unloaded with its scene is dropped.
//
// Without an advert controller the offer is unavailable: a warning names the panel and the
// reward, and the panel's failure answer runs at once.
//
// Main thread only; the answers come on later frames (at once in the unavailable and the
// debug-grant cases).
#include <functional>
#include <string>

#include "game/services/ADUtility.h"
#include "platform/engine/core/Ref.h"

namespace trilane {

class RewardedOffer {
 public:
  struct Placement {
    RewardADScene scene = RewardADScene::Death_Resurrection;
    std::string adsType;    // the analytics' ad type ("AdRevive", "AdSettleReward", ...)
    std::string musicPath;  // the song the offer is made on, or empty
    std::string owner;      // the panel's class, for the log
    std::string reward;     // what the video is for, as the log says it ("for the reward")
  };

  // What the panel does with each answer; any may be empty.
  template <typename Panel>
  struct Answers {
    std::function<void(Panel&)> success;     // watched to its end: grant the reward
    std::function<void(Panel&)> failure;     // no video to show (none loaded, or no advert layer)
    std::function<void(Panel&)> shown;       // the video is on screen
    std::function<void(Panel&)> closed;      // the video was closed
    std::function<void(Panel&)> showFailed;  // a loaded video failed to show
  };

  template <typename Panel>
  static void Play(Panel& panel, const Placement& placement, Answers<Panel> answers) {
    const engine::Ref<Panel> live(&panel);
    auto bind = [&live](std::function<void(Panel&)> answer) -> std::function<void()> {
      if (!answer) return {};
      return live.Bind(std::move(answer));
    };
    PlayBound(placement, bind(std::move(answers.success)), bind(std::move(answers.failure)),
              bind(std::move(answers.shown)), bind(std::move(answers.closed)), bind(std::move(answers.showFailed)));
  }

 private:
  static void PlayBound(const Placement& placement, std::function<void()> success, std::function<void()> failure,
                        std::function<void()> shown, std::function<void()> closed, std::function<void()> showFailed);
};

}  // namespace trilane
