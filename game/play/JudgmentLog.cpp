#include "game/play/JudgmentLog.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/engine/Log.h"

namespace trilane {

bool JudgmentLog::Open(const std::string& path) {
  path_ = path;
  failed_ = false;
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_.is_open()) {
    engine::Log::Errorf("Judgment log: cannot write {0}: {1}", path, std::strerror(errno));
    return false;
  }
  return true;
}

namespace {
std::string Fields(int frame, int index, int lane, const char* kind, const char* result, int score, int combo, int hp) {
  std::ostringstream out;
  out << "frame=" << frame << " index=" << index << " lane=" << lane << " kind=" << kind << " result=" << result
      << " score=" << score << " combo=" << combo << " hp=" << hp;
  return out.str();
}
}  // namespace

void JudgmentLog::Write(int frame, int index, int lane, const char* kind, const char* result, int score, int combo,
                        int hp) {
  if (!out_.is_open()) return;
  WriteLine(Fields(frame, index, lane, kind, result, score, combo, hp));
}

void JudgmentLog::Write(int frame, int index, int lane, const char* kind, const char* result, int score, int combo,
                        int hp, double offsetMs) {
  if (!out_.is_open()) return;
  char offset[32];
  // One decimal, always signed; a value that rounds to zero is +0.0, never -0.0.
  double shown = std::round(offsetMs * 10.0) / 10.0;
  if (!std::isfinite(shown)) shown = 0.0;
  if (shown == 0.0) shown = 0.0;
  std::snprintf(offset, sizeof offset, "%+.1f", shown);
  WriteLine(Fields(frame, index, lane, kind, result, score, combo, hp) + " offsetMs=" + offset);
}

void JudgmentLog::WriteLine(const std::string& line) {
  out_ << line << '\n';
  // Flushed per line: a run that is killed keeps every judgment made so far, and a full disk
  // shows at the line it refused.
  errno = 0;
  out_.flush();
  if (!out_) {
    failed_ = true;
    engine::Log::Errorf("Judgment log: cannot write {0}: {1}; the rest of the run's judgments are lost", path_,
                        errno ? std::strerror(errno) : "write error");
    out_.close();
  }
}

}  // namespace trilane
