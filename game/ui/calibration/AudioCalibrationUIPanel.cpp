/*
 * Runs the tap-along screen as a small state machine in which Show is the one place that sets the
 * state and what is visible. StartRound creates the click source and enters Collecting; from then
 * on Update reads the source's clock each frame, turns new touches into taps in round_ and calls
 * Finish when the round is over. Finish asks round_ for a proposal and shows it as Consistent or
 * Scattered, and Save writes it to the settings. StopClick is shared by the ways out of a round
 * and can be called when nothing plays.
 */
#include "game/ui/calibration/AudioCalibrationUIPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/data/GameCacheData.h"
#include "game/ui/UIAutoPilot.h"
#include "game/ui/UILayoutBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIQueries.h"

namespace trilane {

using engine::GameObject;

// The order of the names in autoPress matters: Start and Cancel are both shown in the first state,
// so Start must come first or auto-play would close the panel. Try again is left out, so a
// scattered round ends with Cancel instead of repeating.
const UIPanelDescription AudioCalibrationUIPanel::kDescription = {
    .typeName = "AudioCalibrationUIPanel",
    .slot = 9,
    .templateName = "UI/AudioCalibrationUIPanel",
    .layout = "AudioCalibrationUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    // Nothing while the taps are collected (auto-play taps the click itself); Cancel only once
    // the taps did not agree.
    .autoPress = {"startButton", "saveButton", "cancelButton"},
};

namespace {

// Auto-play's finger: apart from the auto-pilot's button presses (0).
constexpr int kAutoFinger = 9;
// How long the pad flashes after each click is heard.
constexpr double kFlashSeconds = 0.09;
// The strip shows taps from this far early to this far late.
constexpr double kStripMs = 150.0;
// The strip position at kStripMs: a tap 75 ms late stands at 180, half of this.
constexpr float kStripHalfWidth = 360.0f;
// Where Cancel stands: alone in the middle, or beside Try again.
constexpr float kCancelBesideRetry = 205.0f;

// Null is accepted here and in the helpers below, so a part that was not bound is passed over.
void SetOn(GameObject* object, bool on) {
  if (object) object->SetActive(on);
}
void SetOn(engine::Button* button, bool on) { SetOn(button ? button->gameObject() : nullptr, on); }
void SetOn(engine::Text* text, bool on) { SetOn(text ? text->gameObject() : nullptr, on); }

void Say(engine::Text* text, const std::string& words) {
  if (text) text->text = words;
}

std::string Ms(double ms) { return std::to_string(static_cast<long>(std::lround(ms))) + " ms"; }
// Only the plus needs adding, since to_string writes the minus itself. The sign is judged after
// rounding: 0.4 gives "0 ms", 12.6 gives "+13 ms".
std::string SignedMs(double ms) {
  const long rounded = std::lround(ms);
  return (rounded > 0 ? "+" : "") + std::to_string(rounded) + " ms";
}

}  // namespace

// Defined here, where AudioSource is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
AudioCalibrationUIPanel::AudioCalibrationUIPanel() = default;
AudioCalibrationUIPanel::~AudioCalibrationUIPanel() = default;

// Binds the parts before adding listeners, because the buttons are null until the layout is built.
// The panel is put in its first state and left inactive until Open.
void AudioCalibrationUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, calibrationWindow);
  TRILANE_BIND(binding, hintText);
  TRILANE_BIND(binding, tapPad);
  TRILANE_BIND(binding, beatFlash);
  TRILANE_BIND(binding, countText);
  TRILANE_BIND(binding, tapStrip);
  TRILANE_BIND(binding, resultText);
  TRILANE_BIND(binding, spreadText);
  TRILANE_BIND(binding, offsetText);
  TRILANE_BIND(binding, startButton);
  TRILANE_BIND(binding, saveButton);
  TRILANE_BIND(binding, retryButton);
  TRILANE_BIND(binding, stopButton);
  TRILANE_BIND(binding, cancelButton);
  BuildLayout(binding);
  if (startButton) startButton->onClick.AddListener([this] { StartRound(); });
  if (retryButton) retryButton->onClick.AddListener([this] { StartRound(); });
  if (stopButton) stopButton->onClick.AddListener([this] { StopRound(); });
  if (saveButton) saveButton->onClick.AddListener([this] { Save(); });
  if (cancelButton) cancelButton->onClick.AddListener([this] { Close(); });
  Show(State::First);
  gameObject()->SetActive(false);
}

// Read afresh at each use, so a value just saved is seen at once. Without a cache the offset
// counts as 0.
int AudioCalibrationUIPanel::StoredOffsetMs() const {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->settings().AudioOffsetMs() : 0;
}

void AudioCalibrationUIPanel::Open() {
  Show(State::First);
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
}

void AudioCalibrationUIPanel::Close() {
  StopClick();
  gameObject()->SetActive(false);
}

// Covers the panel being switched off by something other than Close; after Close it finds nothing
// left to stop.
void AudioCalibrationUIPanel::OnDisable() { StopClick(); }

// Safe to repeat: the source is dropped and the finger flag cleared on the first call. The
// automatic finger is lifted here because Update no longer reaches AutoTap once the click is gone,
// and the touch would stay down.
void AudioCalibrationUIPanel::StopClick() {
  if (click_) click_->Stop();
  click_.reset();
  if (autoFingerDown_) {
    if (engine::Engine* engine = engine::Engine::Instance())
      engine->input().Push({kAutoFinger, engine::TouchPhase::Ended, {0, 0}});
    autoFingerDown_ = false;
  }
}

// The clip is made once and reused, while the source is new for each round. If the clip cannot be
// made, the state and the earlier taps stay as they are.
void AudioCalibrationUIPanel::StartRound() {
  if (state_ == State::Collecting) return;
  if (!clip_) clip_ = ClickCalibration::MakeClickClip();
  if (!clip_) {
    engine::Log::Error("AudioCalibrationUIPanel: the click could not be made; nothing to calibrate against");
    return;
  }
  round_.Start();
  ClearMarks();
  click_ = std::make_unique<engine::AudioSource>();
  click_->SetClip(clip_);
  click_->SetLoop(false);
  // The clock the songs are judged on, with the offset in use: the taps measure what is left.
  click_->SetPlayerOffsetMs(StoredOffsetMs());
  click_->Play();
  // Sets the start of the first stretch AutoTap looks at, replacing the value left from the round
  // before.
  lastHeard_ = click_->HeardFrame(engine::Time::frameStamp());
  Show(State::Collecting);
}

// No proposal is made from the taps so far; they stay in round_ until the next StartRound clears
// them.
void AudioCalibrationUIPanel::StopRound() {
  StopClick();
  ClearMarks();
  Show(State::First);
}

// Acts only on a consistent result. With no cache the panel stays open; when the immediate commit
// fails it still closes, as the settings already hold the new value.
void AudioCalibrationUIPanel::Save() {
  if (state_ != State::Consistent || !proposal_.consistent) return;
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Warning("AudioCalibrationUIPanel: no save store; the offset is not saved");
    return;
  }
  cache->settings().AudioOffsetMs(proposal_.offsetMs);
  if (!cache->CommitNow())
    engine::Log::Warning("AudioCalibrationUIPanel: the audio offset could not be written yet; it is saved once it can be");
  engine::Log::Infof("AudioCalibrationUIPanel: the audio offset is now {0} ms", proposal_.offsetMs);
  Close();
}

// Taps are taken before the count is written and the end is tested, so the tap that completes the
// round gets its mark and is in the final count.
void AudioCalibrationUIPanel::Update() {
  if (state_ != State::Collecting || !click_) return;
  const double now = engine::Time::frameStamp();
  const double heard = click_->HeardFrame(now);
  // Each touch that went down this frame is a tap, heard where the click's clock was when the
  // finger landed.
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    // The touch is moved back from this frame to its own time: one stamped 10 ms before now lies
    // 480 frames before heard. Without this, offsets would grow with the frame time.
    const double at = heard + (touch.timestamp - now) * ClickCalibration::kRate;
    // back() is the tap just added, which holds only because Tap returned true.
    if (round_.Tap(at)) AddMark(round_.offsetsMs().back());
  }
  // Runs after the touch loop, so a tap pushed here is counted in a later Update; its timestamp
  // makes up for the wait.
  if (UIAutoPilot::Running()) AutoTap(lastHeard_, heard, now);
  const int k = ClickCalibration::ClickAtOrBefore(heard);
  // The flash lasts 4320 frames from the click's start. Before the first click k is -1 and the pad
  // stays dark.
  SetOn(beatFlash, k >= 0 && heard - ClickCalibration::ClickFrame(k) < kFlashSeconds * ClickCalibration::kRate);
  Say(countText, std::to_string(round_.offsetsMs().size()) + " / " + std::to_string(ClickCalibration::kTapsWanted));
  lastHeard_ = heard;
  // The click ends half a beat after the round does; a source that stopped sooner (its device
  // lost) ends the round with the taps it has.
  if (round_.Done(heard) || !click_->isPlaying()) Finish();
}

// Looks for a click after previousHeard and up to heard, and presses at its time. With
// previousHeard 47680 and heard 48480, click 0 at 48000 qualifies and the touch is stamped 0.01 s
// before now.
void AudioCalibrationUIPanel::AutoTap(double previousHeard, double heard, double now) {
  engine::Engine* engine = engine::Engine::Instance();
  if (!engine) return;
  // The last press is lifted first, so the next one is a new touch with its own Began phase, the
  // only phase Update counts.
  if (autoFingerDown_) {
    engine->input().Push({kAutoFinger, engine::TouchPhase::Ended, {0, 0}});
    autoFingerDown_ = false;
  }
  engine::Rect pad;
  // The middle of the pad, or the origin without one; Update does not look at where a touch lands.
  const engine::Vector2 at = tapPad && engine::ScreenRectOf(tapPad, pad)
                                 ? engine::Vector2{pad.x + pad.width * 0.5f, pad.y + pad.height * 0.5f}
                                 : engine::Vector2{0, 0};
  // After the last click both bounds stay at 19, so the loop would start at 20 and does not run.
  for (int k = std::max(0, ClickCalibration::ClickAtOrBefore(previousHeard) + 1);
       k <= ClickCalibration::ClickAtOrBefore(heard); ++k) {
    const double click = ClickCalibration::ClickFrame(k);
    if (click <= previousHeard) continue;
    // The moment the click was heard, on the clock that stamps touches.
    engine->input().Push({kAutoFinger, engine::TouchPhase::Began, at, now - (heard - click) / ClickCalibration::kRate});
    autoFingerDown_ = true;
    break;  // one finger: a second click in the same frame waits for the next
  }
}

// The stored offset is passed along because the click's clock already had it applied, so the taps
// measure only the remainder. proposal_ must be set before Show, which writes its numbers.
void AudioCalibrationUIPanel::Finish() {
  StopClick();
  proposal_ = round_.Propose(StoredOffsetMs());
  Show(proposal_.consistent ? State::Consistent : State::Scattered);
}

// Sets every part on or off for the given state, so no state depends on the one before it. The
// result states read round_ and proposal_, which must be ready by then.
void AudioCalibrationUIPanel::Show(State state) {
  state_ = state;
  const int stored = StoredOffsetMs();
  const bool collecting = state == State::Collecting;
  const bool result = state == State::Consistent || state == State::Scattered;
  SetOn(startButton, state == State::First);
  SetOn(stopButton, collecting);
  SetOn(saveButton, state == State::Consistent);
  SetOn(retryButton, result);
  SetOn(cancelButton, !collecting);
  if (cancelButton) {
    engine::RectTransform* at = engine::RectTransform::Require(cancelButton->gameObject());
    // Only x changes; y stays as the layout placed it.
    at->SetAnchoredPosition({result ? kCancelBesideRetry : 0.0f, at->anchoredPosition().y});
  }
  SetOn(beatFlash, false);
  SetOn(countText, collecting || result);
  SetOn(tapStrip, collecting || result);
  SetOn(resultText, result);
  SetOn(spreadText, result);
  switch (state) {
    case State::First:
      Say(hintText, "Tap anywhere on every click you hear. Your taps set the audio offset.");
      Say(offsetText, "Audio offset " + SignedMs(stored));
      break;
    case State::Collecting:
      Say(hintText, "Tap on every click.");
      Say(offsetText, "Audio offset " + SignedMs(stored));
      Say(countText, "0 / " + std::to_string(ClickCalibration::kTapsWanted));
      break;
    case State::Consistent: {
      const double m = proposal_.measuredMs;
      Say(hintText, "Your taps agree. Save to play with this offset.");
      // The direction comes from the sign and the size from fabs: -12.3 reads "Your taps ran 12 ms
      // early", while 0.4 rounds to 0 and reads as on time.
      Say(resultText, std::lround(m) == 0 ? std::string("Your taps were on time")
                                          : "Your taps ran " + Ms(std::fabs(m)) + (m > 0 ? " late" : " early"));
      Say(spreadText, "Spread " + Ms(proposal_.spreadMs) + ": steady");
      Say(offsetText, "Audio offset " + SignedMs(stored) + "  \xE2\x86\x92  " + SignedMs(proposal_.offsetMs));
      break;
    }
    // Two causes share this state. The tap count tells them apart, and a spread is shown only when
    // there were enough taps.
    case State::Scattered: {
      const int taps = static_cast<int>(round_.offsetsMs().size());
      Say(hintText, "Keep a steady beat with the click and try again.");
      Say(resultText, taps < OffsetRule::kMinTaps ? "Too few taps: " + std::to_string(taps) + " of " +
                                                        std::to_string(OffsetRule::kMinTaps)
                                                  : std::string("Your taps were scattered"));
      Say(spreadText, taps < OffsetRule::kMinTaps ? std::string("Nothing to measure")
                                                  : "Spread " + Ms(proposal_.spreadMs) + ": over " +
                                                        Ms(OffsetRule::kMaxSpreadMs));
      Say(offsetText, "Audio offset stays " + SignedMs(stored));
      break;
    }
  }
}

// Only the mark is clamped: a tap 200 ms early is drawn at the strip's left end, -360, while
// round_ keeps the real offset.
void AudioCalibrationUIPanel::AddMark(double offsetMs) {
  if (!tapStrip) return;
  UILayoutBinding none;
  GameObject* mark = UILayoutBuilder::BuildPart(kDescription.layout, "tapMark", tapStrip, none);
  if (!mark) return;
  const double shown = std::clamp(offsetMs, -kStripMs, kStripMs);
  engine::RectTransform::Require(mark)->SetAnchoredPosition({static_cast<float>(shown / kStripMs) * kStripHalfWidth, 0});
  marks_.push_back(mark);
}

// The list is emptied along with the objects, so no pointer to a destroyed mark is used later.
void AudioCalibrationUIPanel::ClearMarks() {
  for (GameObject* mark : marks_) GameObject::Destroy(mark);
  marks_.clear();
}

}  // namespace trilane
