/*
 * Converts the whole notification state to JSON and back, and replaces the file on disk in one
 * step. Loading runs from a bounded read through a parse that does not throw to ReadList, which
 * hands entries to a reader and keeps those that pass. Saving builds the full document in memory
 * before it touches the disk. The writers and readers share key names, so a key changed in one
 * must change in the other, or saved entries will be refused at the next load.
 */
#include "platform/notifications/NotificationFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"

namespace notifications {

using nlohmann::ordered_json;

namespace {

constexpr int kVersion = 1;

ordered_json ChannelJson(const NotificationChannel& c) {
  ordered_json j;
  j["id"] = c.id;
  j["name"] = c.name;
  j["description"] = c.description;
  // Enums are stored as their numbers, so renumbering one changes the meaning of files already
  // saved.
  j["importance"] = static_cast<int>(c.importance);
  j["can_bypass_dnd"] = c.canBypassDnd;
  j["can_show_badge"] = c.canShowBadge;
  j["enable_lights"] = c.enableLights;
  j["enable_vibration"] = c.enableVibration;
  j["vibration_pattern"] = c.vibrationPattern;
  j["lock_screen_visibility"] = static_cast<int>(c.lockScreenVisibility);
  return j;
}

ordered_json NotificationJson(const Notification& n) {
  ordered_json j;
  j["id"] = n.id;
  j["channel"] = n.channelId;
  j["title"] = n.title;
  j["text"] = n.text;
  j["fire_time"] = n.fireTime.ToIso();
  // Null stands for "fires once"; ReadNotification takes a missing key the same way.
  j["repeat_seconds"] = n.repeatSeconds ? ordered_json(*n.repeatSeconds) : ordered_json(nullptr);
  j["small_icon"] = n.smallIcon;
  j["large_icon"] = n.largeIcon;
  return j;
}

// Reading never throws: a field of the wrong type fails the entry.
template <typename T>
bool Field(const ordered_json& j, const char* name, T& out) {
  // The type is checked before get, which would throw on a mismatch. A missing key or wrong type
  // returns false and leaves `out` as it was. Integers are strict: 5 passes, 5.0 and "5" do not.
  auto it = j.find(name);
  if (it == j.end()) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else {
    if (!it->is_number_integer()) return false;
  }
  out = it->get<T>();
  return true;
}

bool DateField(const ordered_json& j, const char* name, engine::DateTime& out) {
  std::string text;
  if (!Field(j, name, text)) return false;
  auto parsed = engine::DateTime::ParseIso(text);
  if (!parsed) return false;
  out = *parsed;
  return true;
}

bool ReadChannel(const ordered_json& j, NotificationChannel& c) {
  // Both enums are read as plain numbers so that their range can be checked before the cast; an
  // importance of 7 fails the whole channel.
  int importance = 0, visibility = 0;
  bool ok = j.is_object() && Field(j, "id", c.id) && Field(j, "name", c.name) &&
            Field(j, "description", c.description) && Field(j, "importance", importance) &&
            Field(j, "can_bypass_dnd", c.canBypassDnd) && Field(j, "can_show_badge", c.canShowBadge) &&
            Field(j, "enable_lights", c.enableLights) && Field(j, "enable_vibration", c.enableVibration) &&
            Field(j, "lock_screen_visibility", visibility);
  if (!ok || importance < 0 || importance > 4 || visibility < -1 || visibility > 1) return false;
  c.importance = static_cast<Importance>(importance);
  c.lockScreenVisibility = static_cast<LockScreenVisibility>(visibility);
  // The pattern is optional: when it is missing or not an array it stays empty and the channel is
  // still accepted.
  auto pattern = j.find("vibration_pattern");
  if (pattern != j.end() && pattern->is_array())
    for (const auto& v : *pattern)
      if (v.is_number_integer()) c.vibrationPattern.push_back(v.get<std::int64_t>());
  return true;
}

bool ReadNotification(const ordered_json& j, Notification& n) {
  if (!j.is_object()) return false;
  bool ok = Field(j, "id", n.id) && Field(j, "channel", n.channelId) && Field(j, "title", n.title) &&
            Field(j, "text", n.text) && DateField(j, "fire_time", n.fireTime) &&
            Field(j, "small_icon", n.smallIcon) && Field(j, "large_icon", n.largeIcon);
  if (!ok) return false;
  auto repeat = j.find("repeat_seconds");
  if (repeat != j.end() && !repeat->is_null()) {
    // A repeat of zero or less fails the entry, because DeliverDue divides by this interval.
    if (!repeat->is_number_integer() || repeat->get<std::int64_t>() <= 0) return false;
    n.repeatSeconds = repeat->get<std::int64_t>();
  }
  return true;
}

template <typename T, typename Reader>
void ReadList(const ordered_json& root, const char* name, std::vector<T>& out, Reader read, const std::string& path) {
  auto list = root.find(name);
  if (list == root.end() || !list->is_array()) return;
  // A fresh value for each entry means that one which fails halfway is dropped whole and leaves
  // nothing behind in the next.
  for (const auto& entry : *list) {
    T value;
    if (read(entry, value))
      out.push_back(std::move(value));
    else
      engine::Log::Warning(engine::Format("{0}: an entry of \"{1}\" is malformed and was left out: {2}", path, name,
                                          entry.dump(-1, ' ', false, ordered_json::error_handler_t::replace)));
  }
}

}  // namespace

NotificationFile::LoadResult NotificationFile::Load(NotificationState& state, std::string& error) const {
  // Emptied before anything can fail, so Missing and Unreadable both leave the caller with an
  // empty state.
  state = {};
  std::string text;
  engine::FileReadError readError;
  if (!engine::ReadFileBounded(path_, engine::FileLimits::kRecord, text, readError)) {
    if (readError.failure == engine::ReadFailure::Missing) return LoadResult::Missing;
    error = readError.message;
    return LoadResult::Unreadable;
  }
  // The false turns exceptions off; bad JSON comes back as a discarded value instead.
  ordered_json root = ordered_json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "it is not JSON";
    return LoadResult::Unreadable;
  }
  // Only the scheduled list is required. Without "channels" or "displayed" the file still loads,
  // with those lists empty.
  if (!root.is_object() || !root.contains("scheduled") || !root["scheduled"].is_array()) {
    error = "it holds no list of scheduled notifications";
    return LoadResult::Unreadable;
  }
  ReadList(root, "channels", state.channels, ReadChannel, path_);
  ReadList(root, "scheduled", state.scheduled, ReadNotification, path_);
  // A tray entry is a notification object with "delivered_at" added beside its other keys, as Save
  // writes it.
  ReadList(
      root, "displayed", state.displayed,
      [](const ordered_json& j, DisplayedNotification& d) {
        return ReadNotification(j, d.notification) && DateField(j, "delivered_at", d.deliveredAt);
      },
      path_);
  return LoadResult::Loaded;
}

bool NotificationFile::Save(const NotificationState& state) const {
  ordered_json root;
  root["version"] = kVersion;
  root["channels"] = ordered_json::array();
  for (const auto& c : state.channels) root["channels"].push_back(ChannelJson(c));
  root["scheduled"] = ordered_json::array();
  for (const auto& n : state.scheduled) root["scheduled"].push_back(NotificationJson(n));
  root["displayed"] = ordered_json::array();
  for (const auto& d : state.displayed) {
    ordered_json j = NotificationJson(d.notification);
    j["delivered_at"] = d.deliveredAt.ToIso();
    root["displayed"].push_back(j);
  }
  // With the replace handler, text that is not valid UTF-8 is written with replacement characters;
  // the default handler would throw and lose the save.
  std::string text = root.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";

  // The temporary file sits in the same folder because rename replaces a file in one step only
  // within a file system.
  const std::string temp = path_ + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  // write may take less than it was given: if 4096 of 5000 bytes go out, the next round starts at
  // 4096 with 904 left. An interrupted call is repeated. A return of 0 counts as failure, since
  // the loop would otherwise not advance.
  for (std::size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a power loss could leave the new name on an
  // incomplete file.
  ok = ok && fsync(fd) == 0;
  // close stands left of && so that the descriptor is released even when an earlier step failed.
  if (fd >= 0) ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    engine::Log::Error(engine::Format("Cannot write {0} ({1}); the schedule is kept in memory only", path_,
                                      std::strerror(errno)));
    std::remove(temp.c_str());
  }
  return ok;
}

bool NotificationFile::SetAside() const {
  return std::rename(path_.c_str(), (path_ + ".corrupt").c_str()) == 0;
}

}  // namespace notifications
