#pragma once
// analytics.jsonl: the desktop's record of everything the analytics, attribution and crash
// reporting services would send. One JSON object per line (format: docs/analytics-log.md).
//
// Durability: every record is one write() of one whole line to a file opened for appending, so
// a process killed at any moment leaves whole lines only; a line torn by a power loss is cut off
// when the log is next opened. Size: the logs' shared rule (engine::RotatingFile): when a record
// would take the file past maxBytes, the file becomes analytics.jsonl.1 (replacing the older one)
// and a fresh file is started, so the two together stay below about twice maxBytes.
//
// Nothing secret goes in: callers pass no keys, and the only id is the pseudonymous install id.
// A log that cannot be written (folder missing or read-only, disk full) says so once in the
// engine's log and drops records; the game goes on.
//
// Main thread only. Times come from the running engine's clock ("time", local ISO text) and frame
// counter ("frame"); records written with no engine running carry neither.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/InstallId.h"
#include "platform/engine/RotatingFile.h"

namespace analytics {

class AnalyticsLog {
 public:
  static constexpr std::uint64_t kDefaultMaxBytes = 8u * 1024u * 1024u;
  struct Options {
    std::uint64_t maxBytes = kDefaultMaxBytes;
  };

  // Opens folder/analytics.jsonl (creating it), reads or draws the install id, and writes the
  // "session" record that starts every run.
  AnalyticsLog(const std::string& folder, Options options);
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // Writes "time" and "frame", then the record's own fields in their order, as one line.
  // False when the line could not be written.
  bool Append(const nlohmann::ordered_json& record);
  // Pushes what was written to the disk itself (fdatasync): the services' flush.
  bool Sync();

  bool IsWritable() const { return file_.IsOpen(); }
  const std::string& Path() const { return file_.Path(); }
  std::string RotatedPath() const { return file_.RotatedPath(); }
  std::uint64_t SizeBytes() const { return file_.SizeBytes(); }
  const InstallId& installId() const { return installId_; }

 private:
  void CutTornTail();
  void ReportFailure(const std::string& what);

  InstallId installId_;
  engine::RotatingFile file_;
  bool failureReported_ = false;
};

}  // namespace analytics
