/*
 * Turns the theme JSON into ThemeEntry values, one per element of the list and in its order.
 * ThemeTable::Parse makes a LookReader for each look, whose where_ prefixes log lines with the
 * source, the theme and the tide; Read then goes through the look field by field, with ColorOf,
 * IntOf and MaterialOf putting a default where a value cannot be read. Faults inside a theme are
 * logged without dropping it.
 */
#include "game/themes/ThemeTable.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace trilane {

namespace {

using nlohmann::json;

// Reads one part of a look, logging every fault under `where`.
class LookReader {
 public:
  explicit LookReader(std::string where) : where_(std::move(where)) {}

  void Fault(const std::string& what) const { engine::Log::Warningf("Themes: {0}: {1}", where_, what); }

  engine::Color ColorOf(const json& from, const char* key, engine::Color otherwise) const {
    if (!from.contains(key)) {
      Fault(std::string("no \"") + key + "\"");
      return otherwise;
    }
    const json& v = from[key];
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      // The digit check also keeps stoul from throwing: it sees six or eight hex digits, which fit
      // the 32 bits an unsigned long has at least.
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        const unsigned long value = std::stoul(s.substr(1), nullptr, 16);
        if (s.size() == 7) return engine::Color::Hex(static_cast<uint32_t>(value), 1);
        // The last two digits are alpha: 1b1f4acc splits into the colour 1b1f4a and cc, 204 of
        // 255, an alpha of 0.8.
        return engine::Color::Hex(static_cast<uint32_t>(value >> 8), static_cast<float>(value & 0xff) / 255.0f);
      }
    }
    Fault(std::string("\"") + key + "\" is not a colour like \"#1b1f4a\" or \"#1b1f4acc\"");
    return otherwise;
  }

  Material MaterialOf(const json& from, const std::string& name) const {
    Material m;
    m.name = name;
    if (!from.is_object()) {
      Fault(name + " is not an object");
      return m;
    }
    if (from.contains("sprite")) {
      // A missing sprite is accepted without a log line; only one of the wrong type is a fault.
      if (from["sprite"].is_string()) m.sprite = from["sprite"].get<std::string>();
      else Fault(name + ": \"sprite\" is not a name");
    }
    m.color = ColorOf(from, "color", engine::Color(1, 1, 1, 1));
    // _BlendColor is set only when the look gives one, and an unreadable one falls back to the
    // colour just read, so color must come first.
    if (from.contains("blendColor")) m.SetColor("_BlendColor", ColorOf(from, "blendColor", m.color));
    return m;
  }

  Material PartOf(const json& look, const char* key) const {
    if (!look.contains(key)) {
      Fault(std::string("no \"") + key + "\"");
      Material plain;
      plain.name = key;
      return plain;
    }
    return MaterialOf(look[key], key);
  }

  std::vector<Material> ListOf(const json& look, const char* key) const {
    std::vector<Material> out;
    if (!look.contains(key) || !look[key].is_array()) {
      Fault(std::string("\"") + key + "\" is not a list of materials");
      return out;
    }
    for (size_t i = 0; i < look[key].size(); ++i) out.push_back(MaterialOf(look[key][i], std::string(key) + "[" + std::to_string(i) + "]"));
    return out;
  }

  int IntOf(const json& from, const char* key, int otherwise, int least) const {
    // contains comes first because the const operator[] must not be given an absent key. A number
    // written 2.0 is a float in JSON and is refused too.
    if (from.contains(key) && from[key].is_number_integer() && from[key].get<int>() >= least) return from[key].get<int>();
    Fault(std::string("\"") + key + "\" is not a whole number of at least " + std::to_string(least));
    return otherwise;
  }

  ThemeLook Read(const json& look) const {
    ThemeLook out;
    if (!look.is_object()) {
      Fault("the look is not an object");
      return out;
    }
    out.track = ListOf(look, "track");
    out.background = ListOf(look, "background");
    out.judgmentLine = ListOf(look, "judgmentLine");
    // A missing note becomes an empty object, so the reads below log their faults and take
    // defaults without a branch of their own.
    const json note = look.contains("note") ? look["note"] : json::object();
    if (note.contains("sprite") && note["sprite"].is_string()) out.note.sprite = note["sprite"].get<std::string>();
    else Fault("\"note\" has no \"sprite\"");
    out.note.color = ColorOf(note, "color", engine::Color(1, 1, 1, 1));
    out.note.holdColor = ColorOf(note, "holdColor", out.note.color);
    out.tap = PartOf(look, "tap");
    if (look.contains("tapLevels") && look["tapLevels"].is_array()) {
      int last = -1;
      for (const json& level : look["tapLevels"]) {
        TapLevelStyle s;
        // The fallback last + 1 passes the climbing check: after a level at 30 an unreadable
        // number becomes 31, and on the first level 0.
        s.comboNumber = IntOf(level, "comboNumber", last + 1, 0);
        if (s.comboNumber <= last) {
          Fault("\"tapLevels\" must climb: " + std::to_string(s.comboNumber) + " after " + std::to_string(last));
          continue;
        }
        s.animators = IntOf(level, "animators", 1, 1);
        s.scale = level.contains("scale") && level["scale"].is_number() ? level["scale"].get<float>() : 1.0f;
        // A burst belongs to the lane that was hit: wider than the lane it covers its neighbours'
        // notes at the line.
        if (!(s.scale > 0 && s.scale <= 1)) {
          Fault("a tap level's \"scale\" is " + std::to_string(s.scale) + ", not above 0 and at most 1 lane; using 1");
          s.scale = 1;
        }
        // last moves only for levels that are kept: of 0, 30, 20, 40 the 20 is dropped and 40 is
        // measured against 30. ThemeTapItem::Show needs the climbing order, as it takes the first
        // match from the end.
        last = s.comboNumber;
        out.tapLevels.push_back(s);
      }
    } else {
      Fault("\"tapLevels\" is not a list");
    }
    out.click = PartOf(look, "click");
    out.streak = PartOf(look, "streak");
    out.gradeColor = ColorOf(look, "gradeColor", engine::Color(1, 1, 1, 1));
    if (look.contains("streaks") && look["streaks"].is_array()) {
      for (const json& entry : look["streaks"]) {
        ComboCountData d;
        // 0 lies below the least allowed 1, so an unreadable count is caught by the check below
        // and the entry is skipped.
        d.comboCount = IntOf(entry, "comboCount", 0, 1);
        if (entry.contains("animatorName") && entry["animatorName"].is_string())
          d.animatorName = entry["animatorName"].get<std::string>();
        if (d.comboCount <= 0 || d.animatorName.empty()) {
          Fault("a streak entry needs \"comboCount\" and \"animatorName\"");
          continue;
        }
        out.streaks.push_back(d);
      }
    } else {
      Fault("\"streaks\" is not a list");
    }
    out.transition = PartOf(look, "transition");
    return out;
  }

 private:
  std::string where_;
};

}  // namespace

bool ThemeTable::Parse(std::string_view text, const std::string& source) {
  themes_.clear();
  // With exceptions off, bad JSON comes back as a discarded value, tested first below; themes_ is
  // already empty by then.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("themes") || !doc["themes"].is_array()) {
    engine::Log::Warningf("Themes: {0} is not an object with a \"themes\" list; no theme is worn", source);
    return false;
  }
  for (size_t i = 0; i < doc["themes"].size(); ++i) {
    const json& theme = doc["themes"][i];
    ThemeEntry entry;
    entry.name = theme.is_object() && theme.contains("name") && theme["name"].is_string()
                     ? theme["name"].get<std::string>()
                     : "theme " + std::to_string(i);
    for (ThemeTide tide : {ThemeTide::LowTide, ThemeTide::HighTide}) {
      const char* key = tide == ThemeTide::LowTide ? "LowTide" : "HighTide";
      LookReader reader(source + " " + entry.name + " " + key);
      // An absent look is logged and becomes a default ThemeLook, so the theme keeps its place and
      // number.
      entry.looks[static_cast<int>(tide)] =
          theme.is_object() && theme.contains(key) ? reader.Read(theme[key]) : (reader.Fault("missing"), ThemeLook{});
    }
    themes_.push_back(std::move(entry));
  }
  return true;
}

const ThemeTable& ThemeTable::Shipped() {
  // A function-local static is initialised once, even with several threads calling.
  static const ThemeTable table = [] {
    ThemeTable t;
    t.Parse(ShippedText(), "themes.json");
    return t;
  }();
  return table;
}

}  // namespace trilane
