#pragma once
// The desktop's vibration service: a desktop cannot vibrate, so every impulse is one line of the
// engine's log ("Haptics impact soft 0.5") and, when a record file is given (the app gives
// haptics.jsonl in the data folder on headless runs), one JSON line appended to it:
//   {"frame":812,"kind":"soft","strength":0.5}
// "frame" is the running engine's frame counter and is left out with no engine. The file keeps
// the logs' size rule (engine::RotatingFile) and whole lines only; a file that cannot be written
// says so once in the log, and the impulses go on to the log alone.
#include <string>

#include "platform/engine/RotatingFile.h"
#include "platform/haptics/HapticsService.h"

namespace haptics {

class DesktopHaptics : public HapticsService {
 public:
  static constexpr std::uint64_t kMaxFileBytes = 1024u * 1024u;

  // An empty path keeps no record file.
  explicit DesktopHaptics(const std::string& recordPath);
  ~DesktopHaptics() override;

  bool Impact(ImpactKind kind, float strength) override;

  bool IsRecording() const { return file_.IsOpen(); }
  const std::string& RecordPath() const { return file_.Path(); }
  int ImpulseCount() const { return impulses_; }

 private:
  engine::RotatingFile file_;
  bool failureLogged_ = false;
  int impulses_ = 0;
};

}  // namespace haptics
