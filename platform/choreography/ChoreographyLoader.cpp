/*
 * Turns chart JSON into a Choreography, or into one error message that names the origin and the
 * place of the problem. FromFile reads the file within its size limit and hands the text to
 * FromText, which parses it and passes the document to a Reader. The Reader checks format, names,
 * sample rate and event total before it builds any track. Failures return null with the error set,
 * while unsorted events and repeated event IDs only log a warning.
 */
#include "platform/choreography/ChoreographyLoader.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"

namespace choreo {

namespace {

using nlohmann::json;
using engine::Format;

std::string TypeName(const json& value) {
  if (value.is_number_integer()) return "an integer";
  if (value.is_number_float()) return "a fractional number";
  if (value.is_string()) return "a text";
  if (value.is_boolean()) return "a boolean";
  if (value.is_null()) return "null";
  if (value.is_array()) return "an array";
  return "an object";
}

// Walks one document; the first problem found ends the walk with its message.
class Reader {
 public:
  explicit Reader(std::string_view origin) : origin_(origin) {}

  std::shared_ptr<Choreography> Read(const json& root, std::string& error);

 private:
  // Returns false so that a bool check can report and leave in one statement; Read, which returns
  // a pointer, calls it and then returns failed().
  bool Fail(const std::string& detail) {
    error_ = Format("Choreography \"{0}\": {1}", origin_, detail);
    return false;
  }
  const json* Field(const json& object, const std::string& key, const std::string& where);
  bool Integer(const json& value, const std::string& what, long long& out);
  bool ReadEvent(const json& value, const std::string& where, ChoreoEvent& out);

  std::string origin_;
  std::string error_;
};

// The pointer returned points into the parsed document and is good only while that document lives.
// On null the message is already set, so callers just return.
const json* Reader::Field(const json& object, const std::string& key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) {
    Fail(where.empty() ? Format("\"{0}\" is missing", key) : Format("{0} has no \"{1}\"", where, key));
    return nullptr;
  }
  return &*it;
}

bool Reader::Integer(const json& value, const std::string& what, long long& out) {
  if (!value.is_number_integer()) return Fail(Format("{0} must be an integer, found {1}", what, TypeName(value)));
  // The parser stores non-negative integers as unsigned, and they are compared in that form first.
  // Read as long long, 18446744073709551615 would turn into -1 and pass the range test below.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) {
    return Fail(Format("{0} is {1}, above the largest allowed {2}", what, value.get<unsigned long long>(), INT_MAX));
  }
  out = value.get<long long>();
  // Catches negative values too low for an int, such as -3000000000. Every value that passes fits
  // an int, which is what makes the callers' casts lossless.
  if (out > INT_MAX || out < INT_MIN) return Fail(Format("{0} is {1}, outside the allowed range", what, out));
  return true;
}

bool Reader::ReadEvent(const json& value, const std::string& where, ChoreoEvent& out) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3) {
    return Fail(Format("{0} must be [start, end] or [start, end, payload], found {1}{2}", where, TypeName(value),
                       value.is_array() ? Format(" of {0} elements", value.size()) : std::string()));
  }
  long long start = 0, end = 0;
  if (!Integer(value[0], where + " start", start) || !Integer(value[1], where + " end", end)) return false;
  if (start < 0) return Fail(Format("{0}: start {1} is negative", where, start));
  // An equal end is accepted and makes an instant: [100, 100] passes, [100, 99] is refused.
  if (end < start) return Fail(Format("{0}: end {1} is before start {2}", where, end, start));
  out.StartSample = static_cast<int>(start);
  out.EndSample = static_cast<int>(end);
  // With two elements the payload stays empty, so [100, 200] carries nothing and [100, 200, 7]
  // carries the integer 7. An explicit null is not the same as leaving it out: [100, 200, null] is
  // refused.
  if (value.size() == 3) {
    const json& payload = value[2];
    if (payload.is_string()) {
      out.payload = payload.get<std::string>();
    } else if (payload.is_number_integer()) {
      long long code = 0;
      if (!Integer(payload, where + " payload", code)) return false;
      out.payload = static_cast<int>(code);
    } else {
      return Fail(Format("{0} payload must be an integer or a text, found {1}", where, TypeName(payload)));
    }
  }
  return true;
}

std::shared_ptr<Choreography> Reader::Read(const json& root, std::string& error) {
  // Copies the message recorded by Fail to the caller and gives the null result, so Fail, Field or
  // Integer must have failed before this is called.
  auto failed = [&]() {
    error = error_;
    return std::shared_ptr<Choreography>();
  };
  if (!root.is_object()) {
    Fail(Format("the top level must be an object, found {0}", TypeName(root)));
    return failed();
  }
  long long format = 0;
  const json* formatField = Field(root, "format", "");
  if (!formatField || !Integer(*formatField, "\"format\"", format)) return failed();
  // Tested ahead of the other fields, so a file in another format is reported as that and not as
  // one with a missing or mistyped field.
  if (format != ChoreographyLoader::kFormat) {
    Fail(Format("\"format\" is {0}; only format {1} is understood", format, ChoreographyLoader::kFormat));
    return failed();
  }

  std::string texts[2];
  const char* textKeys[2] = {"name", "audioClip"};
  for (int i = 0; i < 2; ++i) {
    const json* field = Field(root, textKeys[i], "");
    if (!field) return failed();
    if (!field->is_string()) {
      Fail(Format("\"{0}\" must be a text, found {1}", textKeys[i], TypeName(*field)));
      return failed();
    }
    texts[i] = field->get<std::string>();
    if (texts[i].empty()) {
      Fail(Format("\"{0}\" is empty", textKeys[i]));
      return failed();
    }
  }

  long long sampleRate = 0;
  const json* rateField = Field(root, "sampleRate", "");
  if (!rateField || !Integer(*rateField, "\"sampleRate\"", sampleRate)) return failed();
  // The lower bound keeps zero and negative rates out, and the upper one is inclusive.
  if (sampleRate < 1 || sampleRate > ChoreographyLoader::kMaxSampleRate) {
    Fail(Format("\"sampleRate\" is {0}; it must be between 1 and {1}", sampleRate, ChoreographyLoader::kMaxSampleRate));
    return failed();
  }

  const json* tracksField = Field(root, "tracks", "");
  if (!tracksField) return failed();
  if (!tracksField->is_array()) {
    Fail(Format("\"tracks\" must be an array, found {0}", TypeName(*tracksField)));
    return failed();
  }
  if (tracksField->empty()) {
    Fail("\"tracks\" is empty; a song needs at least one track");
    return failed();
  }

  // Count first, so that an oversized file is refused before anything is built from it.
  size_t eventCount = 0;
  // Tracks of the wrong shape are passed over here without an error; the building loop below
  // refuses them with their index in the message.
  for (const json& track : *tracksField) {
    if (track.is_object()) {
      auto events = track.find("events");
      if (events != track.end() && events->is_array()) eventCount += events->size();
    }
  }
  if (eventCount > static_cast<size_t>(ChoreographyLoader::kMaxEvents)) {
    Fail(Format("has {0} events; more than {1} is refused", eventCount, ChoreographyLoader::kMaxEvents));
    return failed();
  }

  std::vector<ChoreographyTrack> tracks;
  tracks.reserve(tracksField->size());
  for (size_t t = 0; t < tracksField->size(); ++t) {
    const json& track = (*tracksField)[t];
    const std::string where = Format("tracks[{0}]", t);
    if (!track.is_object()) {
      Fail(Format("{0} must be an object, found {1}", where, TypeName(track)));
      return failed();
    }
    const json* idField = Field(track, "eventId", where);
    if (!idField) return failed();
    // The type test comes first because get_ref throws when the value is not a string.
    if (!idField->is_string() || idField->get_ref<const std::string&>().empty()) {
      Fail(Format("{0}.eventId must be a non-empty text, found {1}", where,
                  idField->is_string() ? std::string("an empty text") : TypeName(*idField)));
      return failed();
    }
    const json* eventsField = Field(track, "events", where);
    if (!eventsField) return failed();
    if (!eventsField->is_array()) {
      Fail(Format("{0}.events must be an array, found {1}", where, TypeName(*eventsField)));
      return failed();
    }
    // Sized up front and filled by index, so the position named in an error is the position in the
    // file, before any sorting.
    std::vector<ChoreoEvent> events(eventsField->size());
    for (size_t e = 0; e < eventsField->size(); ++e) {
      if (!ReadEvent((*eventsField)[e], Format("{0}.events[{1}]", where, e), events[e])) return failed();
    }
    const auto byStart = [](const ChoreoEvent& a, const ChoreoEvent& b) { return a.StartSample < b.StartSample; };
    if (!std::is_sorted(events.begin(), events.end(), byStart)) {
      // Stable, so events with the same start keep their file order: starts 50, 20, 50 become 20,
      // 50, 50 with the two 50s in their original sequence. Ends play no part in the order.
      std::stable_sort(events.begin(), events.end(), byStart);
      engine::Log::Warningf("Choreography \"{0}\": {1} (\"{2}\") had events out of start order; sorted them by start",
                            origin_, where, idField->get<std::string>());
    }
    const std::string eventId = idField->get<std::string>();
    // The repeated track is still kept and can be reached by index. The loop stops at the first
    // match, so each repeat logs one warning however many earlier tracks share the ID.
    for (const ChoreographyTrack& earlier : tracks) {
      if (earlier.GetEventID() == eventId) {
        engine::Log::Warningf("Choreography \"{0}\": event ID \"{1}\" is used by more than one track; lookups by ID "
                              "find the first", origin_, eventId);
        break;
      }
    }
    tracks.emplace_back(eventId, std::move(events));
  }
  return std::make_shared<Choreography>(texts[0], texts[1], static_cast<int>(sampleRate), std::move(tracks));
}

}  // namespace

std::shared_ptr<Choreography> ChoreographyLoader::FromText(std::string_view text, std::string_view origin,
                                                           std::string& error) {
  error.clear();
  // Measured before parsing, so an oversized text is never expanded into a JSON tree.
  if (text.size() > kMaxTextBytes) {
    error = Format("Choreography \"{0}\": is {1} bytes, over the {2} limit for {3}", origin, text.size(),
                   engine::ByteCountText(kMaxTextBytes), engine::FileLimits::kChart.name);
    return nullptr;
  }
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    error = Format("Choreography \"{0}\": is not valid JSON ({1})", origin, e.what());
    return nullptr;
  }
  // This runs outside the try block, so Reader has to test the type of a value before each get; a
  // mismatch there would throw a JSON exception out to the caller.
  return Reader(origin).Read(root, error);
}

std::shared_ptr<Choreography> ChoreographyLoader::FromFile(const std::string& path, std::string& error) {
  error.clear();
  std::string text;
  engine::FileReadError readError;
  if (!engine::ReadFileBounded(path, engine::FileLimits::kChart, text, readError)) {
    // A missing file gets its own wording; for other read failures the reader's message is passed
    // on.
    error = readError.failure == engine::ReadFailure::Missing
                ? Format("Choreography \"{0}\": the file was not found", path)
                : Format("Choreography \"{0}\": {1}", path, readError.message);
    return nullptr;
  }
  // The path serves as the origin, so parse and content errors name the file they came from.
  return FromText(text, path, error);
}

}  // namespace choreo
