#include "platform/analytics/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace analytics {

AnalyticsLog::AnalyticsLog(const std::string& folder, Options options)
    : path_((std::filesystem::path(folder) / "analytics.jsonl").string()),
      options_(options),
      installId_(InstallId::LoadOrCreate(folder)) {
  if (options_.maxBytes == 0) options_.maxBytes = kDefaultMaxBytes;
  Open();
  nlohmann::ordered_json session;
  session["kind"] = "session";
  session["install_id"] = installId_.value();
  session["new_install"] = installId_.createdNow();
  Append(session);
}

AnalyticsLog::~AnalyticsLog() {
  if (fd_ >= 0) close(fd_);
}

bool AnalyticsLog::Open() {
  fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    ReportFailure(std::strerror(errno));
    return false;
  }
  CutTornTail();
  struct stat st {};
  size_ = fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

// A last line without its newline can only come from a write cut short below the process (a
// power loss, a full disk); it would not parse, so it goes.
void AnalyticsLog::CutTornTail() {
  int rfd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (rfd < 0) return;
  struct stat st {};
  if (fstat(rfd, &st) != 0 || st.st_size == 0) {
    close(rfd);
    return;
  }
  off_t end = st.st_size;
  char last = 0;
  if (pread(rfd, &last, 1, end - 1) != 1 || last == '\n') {
    close(rfd);
    return;
  }
  off_t keep = 0;
  std::vector<char> chunk(4096);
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
  close(rfd);
  if (ftruncate(fd_, keep) == 0) {
    engine::Log::Warning(engine::Format("{0} ended in a torn line; {1} bytes were cut off", path_,
                                        static_cast<long long>(end - keep)));
  }
}

bool AnalyticsLog::Rotate() {
  close(fd_);
  fd_ = -1;
  if (std::rename(path_.c_str(), RotatedPath().c_str()) != 0) {
    engine::Log::Warning(engine::Format("Cannot rotate {0}: {1}", path_, std::strerror(errno)));
  }
  size_ = 0;
  return Open();
}

void AnalyticsLog::ReportFailure(const std::string& what) {
  if (failureReported_) return;
  failureReported_ = true;
  engine::Log::Warning(engine::Format("The analytics log {0} cannot be written ({1}); records are dropped",
                                      path_, what));
}

bool AnalyticsLog::Append(const nlohmann::ordered_json& record) {
  if (fd_ < 0) return false;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  if (engine::Engine* e = engine::Engine::Instance()) {
    line["time"] = e->clock().Now().ToIso();
    line["frame"] = e->time().frameCount;
  }
  for (auto it = record.begin(); it != record.end(); ++it) line[it.key()] = it.value();
  // Bytes that are not UTF-8 (a song name from a damaged store) become U+FFFD instead of
  // making the whole record unwritable.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  if (size_ > 0 && size_ + text.size() > options_.maxBytes) {
    if (!Rotate()) return false;
  }
  const std::uint64_t start = size_;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ReportFailure(n < 0 ? std::strerror(errno) : "nothing written");
      // A line cut short here would run into the next one; take it back.
      if (size_ != start && ftruncate(fd_, static_cast<off_t>(start)) == 0) size_ = start;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
    size_ += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool AnalyticsLog::Sync() {
  return fd_ >= 0 && fdatasync(fd_) == 0;
}

}  // namespace analytics
