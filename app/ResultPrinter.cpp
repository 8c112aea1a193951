/*
 * Turns the outcome of a level run into one line of text on stdout. The constructor listens for
 * opened runs, Follow then listens for that run's finished signal, and its result goes through Of
 * and Line before Print writes it. Both callbacks hold this, so the printer must stay at one
 * address while they are connected.
 */
#include "app/ResultPrinter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Format.h"

namespace trilane {

std::string ResultPrinter::Line(const LineData& d) {
  // NaN and infinity both become 0, and a finite 1.2 is held to 1 and prints as 1.000.
  float progress = std::isfinite(d.progress) ? std::clamp(d.progress, 0.0f, 1.0f) : 0.0f;
  char p[32];
  std::snprintf(p, sizeof p, "%.3f", progress);
  return engine::Format("RESULT song={0} score={1} perfect={2} great={3} miss={4} maxCombo={5} progress={6} "
                        "success={7} revives={8}",
                        d.song, d.score, d.perfect, d.great, d.miss, d.maxCombo, std::string(p),
                        std::string(d.success ? "true" : "false"), d.revives);
}

ResultPrinter::LineData ResultPrinter::Of(const RunResult& result) {
  LineData line;
  line.song = result.song;
  line.score = result.data.Score;
  line.perfect = result.record.perfect;
  line.great = result.record.great;
  line.miss = result.record.miss;
  line.maxCombo = result.record.maxCombo;
  line.progress = result.data.Progress;
  line.success = result.data.IsSuccess;
  line.revives = result.record.revives;
  return line;
}

ResultPrinter::ResultPrinter(bool enabled) : enabled_(enabled) {
  if (!enabled_) return;
  opened_ = ILevelRun::Opened().Connect([this](ILevelRun& run) { Follow(run); });
  if (ILevelRun* run = ILevelRun::Current()) Follow(*run);
}

void ResultPrinter::Follow(ILevelRun& run) {
  finished_ = run.finished.Connect([this](const RunResult& result) { Print(result); });
}

void ResultPrinter::Print(const RunResult& result) const {
  const std::string text = Line(Of(result));
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  // Stdout to a pipe or file is buffered, so without the flush a reader would not see the line
  // yet.
  std::fflush(stdout);
}

}  // namespace trilane
