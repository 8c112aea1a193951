/*
 * Turns records into single JSON lines and appends them to a rotating file. Construction repairs
 * the end of an existing file, opens it and writes the session record; after that everything goes
 * through Append. Failures of opening and appending meet in ReportFailure, which warns once, while
 * Append still tells each caller by its result.
 */
#include "platform/analytics/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace analytics {

AnalyticsLog::AnalyticsLog(const std::string& folder, Options options)
    : installId_(InstallId::LoadOrCreate(folder)),
      file_((std::filesystem::path(folder) / "analytics.jsonl").string(),
            options.maxBytes == 0 ? kDefaultMaxBytes : options.maxBytes,
            [](const std::string& problem) { engine::Log::Warning(problem); }) {
  // Must come before opening: otherwise the session record would be glued to the torn line and
  // both would fail to parse.
  CutTornTail();
  std::string error;
  if (!file_.Open(error)) ReportFailure(error);
  nlohmann::ordered_json session;
  session["kind"] = "session";
  session["install_id"] = installId_.value();
  session["new_install"] = installId_.createdNow();
  Append(session);
}

AnalyticsLog::~AnalyticsLog() = default;

// A last line without its newline can only come from a write cut short below the process (a
// power loss, a full disk); it would not parse, so it goes.
void AnalyticsLog::CutTornTail() {
  const std::string& path = file_.Path();
  int rfd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (rfd < 0) return;
  struct stat st {};
  if (fstat(rfd, &st) != 0 || st.st_size == 0) {
    close(rfd);
    return;
  }
  off_t end = st.st_size;
  char last = 0;
  // An intact file ends in a newline and is left untouched, as is one whose last byte cannot be
  // read.
  if (pread(rfd, &last, 1, end - 1) != 1 || last == '\n') {
    close(rfd);
    return;
  }
  off_t keep = 0;
  std::vector<char> chunk(4096);
  // Searches backwards in 4096-byte windows for the last newline. With 10000 bytes and that
  // newline at 5000, the window from 5904 has none, the one from 1808 finds it at index 3192, and
  // keep becomes 5001. Without a newline keep stays 0 and the file is emptied.
  for (off_t pos = end; pos > 0 && keep == 0;) {
    off_t from = pos > static_cast<off_t>(chunk.size()) ? pos - static_cast<off_t>(chunk.size()) : 0;
    ssize_t got = pread(rfd, chunk.data(), static_cast<size_t>(pos - from), from);
    if (got <= 0) break;
    for (ssize_t i = got - 1; i >= 0; --i)
      if (chunk[static_cast<size_t>(i)] == '\n') {
        keep = from + i + 1;
        break;
      }
    pos = from;
  }
  if (ftruncate(rfd, keep) == 0) {
    engine::Log::Warning(engine::Format("{0} ended in a torn line; {1} bytes were cut off", path,
                                        static_cast<long long>(end - keep)));
  }
  close(rfd);
}

void AnalyticsLog::ReportFailure(const std::string& what) {
  if (failureReported_) return;
  failureReported_ = true;
  engine::Log::Warning(engine::Format("The analytics log {0} cannot be written ({1}); records are dropped",
                                      file_.Path(), what));
}

bool AnalyticsLog::Append(const nlohmann::ordered_json& record) {
  if (!file_.IsOpen()) return false;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  if (engine::Engine* e = engine::Engine::Instance()) {
    line["time"] = e->clock().Now().ToIso();
    line["frame"] = e->time().frameCount;
  }
  // A record field named "time" or "frame" replaces the stamp's value but keeps its leading place.
  for (auto it = record.begin(); it != record.end(); ++it) line[it.key()] = it.value();
  // Bytes that are not UTF-8 (a song name from a damaged store) become U+FFFD instead of
  // making the whole record unwritable.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The compact dump escapes newlines inside strings, so this is the only one in the line;
  // CutTornTail relies on that.
  text += '\n';
  std::string error;
  if (!file_.Append(text, error)) {
    ReportFailure(error);
    return false;
  }
  return true;
}

bool AnalyticsLog::Sync() { return file_.Sync(); }

}  // namespace analytics
