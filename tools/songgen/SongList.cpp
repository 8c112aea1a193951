/*
 * Reads the song list from JSON into SongEntry values and looks songs up by name. Load fetches the
 * text and Parse checks it, using one SongReader per song to collect the fields. The first fault
 * ends the parse with a message saying where it is, and the list is then left empty, not half
 * filled. Name tables tie the enums to their spellings in the file and serve both directions,
 * reading and naming.
 */
#include "tools/songgen/SongList.h"

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace songgen {

namespace {

using Json = nlohmann::json;

// A table must have at least one entry, because Choice falls back to the first. Its order is also
// the order in which an error message lists the allowed names.
template <typename E>
using NameTable = std::vector<std::pair<const char*, E>>;

NameTable<Mode> ModeNames()
{
    return {{"major", Mode::Major}, {"minor", Mode::Minor}, {"dorian", Mode::Dorian},
            {"mixolydian", Mode::Mixolydian}, {"lydian", Mode::Lydian}};
}

NameTable<Mood> MoodNames()
{
    return {{"bright", Mood::Bright}, {"energetic", Mood::Energetic}, {"dreamy", Mood::Dreamy},
            {"dark", Mood::Dark}, {"chill", Mood::Chill}, {"epic", Mood::Epic},
            {"playful", Mood::Playful}, {"melancholic", Mood::Melancholic}};
}

NameTable<DrumKit> DrumKitNames()
{
    return {{"electronic", DrumKit::Electronic}, {"punchy", DrumKit::Punchy},
            {"chip", DrumKit::Chip}, {"lofi", DrumKit::Lofi}};
}

NameTable<Groove> GrooveNames()
{
    return {{"four-on-floor", Groove::FourOnFloor}, {"backbeat", Groove::Backbeat},
            {"half-time", Groove::HalfTime}, {"breakbeat", Groove::Breakbeat},
            {"shuffle", Groove::Shuffle}};
}

NameTable<LeadVoice> LeadNames()
{
    return {{"saw", LeadVoice::Saw}, {"square", LeadVoice::Square}, {"bell", LeadVoice::Bell},
            {"epiano", LeadVoice::EPiano}, {"whistle", LeadVoice::Whistle},
            {"brass", LeadVoice::Brass}};
}

NameTable<BassVoice> BassNames()
{
    return {{"sub", BassVoice::Sub}, {"saw", BassVoice::Saw}, {"fm", BassVoice::Fm},
            {"square", BassVoice::Square}};
}

NameTable<ChordVoice> ChordNames()
{
    return {{"pad", ChordVoice::Pad}, {"epiano", ChordVoice::EPiano}, {"organ", ChordVoice::Organ},
            {"stab", ChordVoice::Stab}, {"arp", ChordVoice::Arp}};
}

// Reads the fields of one song; the first fault stops it and is kept in error_.
class SongReader {
public:
    // Keeps a reference to `object`, which must outlive the reader. `where` becomes the prefix of
    // the error message.
    SongReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // Like the other getters, returns a harmless placeholder on a fault, so the caller can read
    // all fields in a row and check Ok once at the end.
    std::string Text(const char* field)
    {
        const Json* v = Field(field);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) {
            Fail(field, "must be a non-empty string");
            return {};
        }
        return v->get<std::string>();
    }

    double Number(const char* field, double lo, double hi)
    {
        const Json* v = Field(field);
        if (!v) return lo;
        // The type test must come first, since get<double> throws on a value that is not a number.
        // Both limits are allowed values.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo ||
            v->get<double>() > hi) {
            std::ostringstream why;
            why << "must be a number from " << lo << " to " << hi;
            Fail(field, why.str());
            return lo;
        }
        return v->get<double>();
    }

    long long Integer(const char* field, long long lo, long long hi)
    {
        const Json* v = Field(field);
        if (!v) return lo;
        // A number written as 3.0 is refused, since the parser stores it as floating point. An
        // integer too large for a signed 64-bit value turns negative in the conversion and fails
        // the lower limit, as long as `lo` is not negative.
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            std::ostringstream why;
            why << "must be an integer from " << lo << " to " << hi;
            Fail(field, why.str());
            return lo;
        }
        return v->get<long long>();
    }

    bool Flag(const char* field)
    {
        const Json* v = Field(field);
        // A missing flag is a fault as well, recorded by Field; the false returned here does not
        // act as a default.
        if (!v) return false;
        if (!v->is_boolean()) {
            Fail(field, "must be true or false");
            return false;
        }
        return v->get<bool>();
    }

    // `from` may be a nested object, as with the instruments. Matching is exact and
    // case-sensitive, and a value that is not a string gets the same message as an unknown name.
    template <typename E>
    E Choice(const Json& from, const char* field, const NameTable<E>& names)
    {
        const Json* v = FieldOf(from, field);
        if (!v) return names.front().second;
        if (v->is_string())
            for (const auto& [name, value] : names)
                if (v->get<std::string>() == name) return value;
        std::string why = "must be one of";
        for (const auto& entry : names) why += std::string(" \"") + entry.first + "\"";
        Fail(field, why);
        return names.front().second;
    }

    template <typename E>
    E Choice(const char* field, const NameTable<E>& names) { return Choice(object_, field, names); }

    // The result refers either into the parsed document or to empty_, so it must not be used after
    // the reader or the document is gone. After a fault the empty object lets the caller carry on,
    // and further lookups return early.
    const Json& Object(const char* field)
    {
        const Json* v = Field(field);
        if (v && !v->is_object()) Fail(field, "must be an object");
        return (v && v->is_object()) ? *v : empty_;
    }

    void Fail(const char* field, const std::string& why)
    {
        // Later faults are dropped, so the message names the first problem and not one that
        // follows from it.
        if (error_.empty()) error_ = where_ + ": field \"" + field + "\" " + why;
    }

private:
    const Json* Field(const char* field) { return FieldOf(object_, field); }

    const Json* FieldOf(const Json& from, const char* field)
    {
        // After a fault nothing more is looked up, which is what makes the getters fall through to
        // their placeholders.
        if (!error_.empty()) return nullptr;
        auto it = from.find(field);
        if (it == from.end()) {
            Fail(field, "is missing");
            return nullptr;
        }
        return &*it;
    }

    const Json& object_;
    std::string where_;
    std::string error_;
    Json empty_ = Json::object();
};

// Compares character ranges directly, so the answer does not vary with the locale. The length
// limit is 48 characters.
bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > 48) return false;
    if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

// "C", "F#", "Bb" -> pitch class; -1 when the text names no key.
int ParseKey(const std::string& text)
{
    if (text.empty() || text.size() > 2) return -1;
    const std::array<int, 7> natural = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text[0] < 'A' || text[0] > 'G') return -1;
    int pc = natural[static_cast<std::size_t>(text[0] - 'A')];
    if (text.size() == 2) {
        if (text[1] == '#') pc += 1;
        else if (text[1] == 'b') pc += 11;
        else return -1;
    }
    return pc % 12;
}

// The returned pointer is to a string literal, so it stays valid after a temporary table is
// destroyed.
template <typename E>
const char* NameOf(const NameTable<E>& names, E value)
{
    for (const auto& [name, v] : names)
        if (v == value) return name;
    return "?";
}

}  // namespace

// Parse knows nothing of the file, so its messages get the path put in front here. If the file
// cannot be opened, the songs loaded earlier stay; if its content is refused, they are gone.
bool SongList::Load(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the song list " + path.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

bool SongList::Parse(const std::string& text, std::string& error)
{
    songs_.clear();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    // The presence tests must come before the lookups, because reading a missing key from a const
    // object is not allowed.
    if (!root.is_object() || !root.contains("format") || root["format"] != 1) {
        error = "the top level must be an object with \"format\": 1";
        return false;
    }
    if (!root.contains("songs") || !root["songs"].is_array() || root["songs"].empty()) {
        error = "\"songs\" must be a non-empty array";
        return false;
    }

    std::vector<SongEntry> songs;
    std::set<std::string> names;
    for (std::size_t i = 0; i < root["songs"].size(); ++i) {
        const Json& entry = root["songs"][i];
        std::string where = "songs[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            error = where + " must be an object";
            return false;
        }
        if (entry.contains("name") && entry["name"].is_string())
            where += " (" + entry["name"].get<std::string>() + ")";

        SongReader read(entry, where);
        SongEntry song;
        song.name = read.Text("name");
        // The Ok tests keep placeholders from being judged as if they were real input. Checking
        // validity before the insert also keeps malformed names out of the set.
        if (read.Ok() && !ValidName(song.name))
            read.Fail("name", "must be an ASCII identifier (letters, digits, '_'; a letter first)");
        if (read.Ok() && !names.insert(song.name).second) read.Fail("name", "repeats an earlier song");
        song.title = read.Text("title");
        song.artist = read.Text("artist");
        song.bpm = read.Number("bpm", 60.0, 200.0);
        const std::string key = read.Text("key");
        if (read.Ok()) {
            song.keyRoot = ParseKey(key);
            if (song.keyRoot < 0) read.Fail("key", "must be a note name such as \"C\", \"F#\" or \"Bb\"");
        }
        song.mode = read.Choice("mode", ModeNames());
        song.mood = read.Choice("mood", MoodNames());
        const Json& instruments = read.Object("instruments");
        song.drums = read.Choice(instruments, "drums", DrumKitNames());
        song.groove = read.Choice(instruments, "groove", GrooveNames());
        song.lead = read.Choice(instruments, "lead", LeadNames());
        song.bass = read.Choice(instruments, "bass", BassNames());
        song.chords = read.Choice(instruments, "chords", ChordNames());
        song.swing = read.Number("swing", 0.0, 0.5);
        song.difficulty = static_cast<int>(read.Integer("difficulty", 1, 5));
        song.lengthSeconds = read.Number("length", 30.0, 300.0);
        // The upper limit is the largest signed 64-bit value, because Integer works in long long.
        song.seed = static_cast<std::uint64_t>(read.Integer("seed", 0, 0x7FFFFFFFFFFFFFFFLL));
        song.guide = read.Flag("guide");
        if (!read.Ok()) {
            error = read.Error();
            return false;
        }
        songs.push_back(std::move(song));
    }

    // Counted after the loop because the rule concerns the whole list: both none and two are
    // refused.
    int guides = 0;
    for (const SongEntry& s : songs) guides += s.guide ? 1 : 0;
    if (guides != 1) {
        error = "exactly one song must have \"guide\": true (found " + std::to_string(guides) + ")";
        return false;
    }
    // The member is filled only after all checks have passed.
    songs_ = std::move(songs);
    return true;
}

// Names are unique after Parse, so the first match is the only one. The pointer leads into the
// stored list and must not be kept across another Load or Parse.
const SongEntry* SongList::Find(const std::string& name) const
{
    for (const SongEntry& s : songs_)
        if (s.name == name) return &s;
    return nullptr;
}

// An accepted list has exactly one guide; null is what an empty list gives.
const SongEntry* SongList::Guide() const
{
    for (const SongEntry& s : songs_)
        if (s.guide) return &s;
    return nullptr;
}

const char* SongList::ModeName(Mode mode) { return NameOf(ModeNames(), mode); }
const char* SongList::MoodName(Mood mood) { return NameOf(MoodNames(), mood); }

}  // namespace songgen
