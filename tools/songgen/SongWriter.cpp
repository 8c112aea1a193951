/*
 * Writes one composed song to disk. Write makes the folders, then produces the MP3, the chart text
 * and the cover in that order, with a JSON sidecar last when a sidecar folder is set. The first
 * failure stops the sequence, and its reason comes back in the error string. The producers fill a
 * temporary file beside the target and pass it to Publish, which renames it into place. The gain
 * that WriteAudio settles on is carried into SidecarText, so the sidecar describes the samples as
 * they were encoded.
 */
#include "tools/songgen/SongWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <sndfile.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "tools/songgen/CoverArt.h"

namespace songgen {

namespace {

namespace fs = std::filesystem;

// The rename puts the finished file under its final name in one step, so a reader of that name
// does not see a partly written one.
bool Publish(const fs::path& temp, const fs::path& path, std::string& error)
{
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is built before the clean-up, because the remove call overwrites ec.
        error = "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The suffix is appended, not swapped in for the extension: "x.mp3" becomes "x.mp3.part". The
// temporary file stays in the target's own folder, so the rename does not have to cross file
// systems.
fs::path TempOf(const fs::path& path) { return fs::path(path.string() + ".part"); }

}  // namespace

// These addresses are relative to the content root. Write joins them to root_, while ChartText
// stores the audio address as it is, so the chart's reference and the file's location come from
// the same function.
std::string SongWriter::AudioAddress(const std::string& name) { return "Assets/_Resources/MusicClip/" + name + ".mp3"; }
std::string SongWriter::ChartAddress(const std::string& name) { return "Assets/_Resources/Level/" + name + ".asset"; }
std::string SongWriter::IconAddress(const std::string& name) { return "Assets/_Resources/Icon/" + name + ".png"; }

bool SongWriter::Write(const ComposedSong& song, std::string& error) const
{
    const std::string& name = song.score.entry.name;
    std::error_code ec;
    for (const char* dir : {"Assets/_Resources/MusicClip", "Assets/_Resources/Level", "Assets/_Resources/Icon"}) {
        // An existing folder is not an error, and create_directories returns false for it, so ec
        // is tested and not the return value.
        fs::create_directories(root_ / dir, ec);
        if (ec) {
            error = "cannot create " + (root_ / dir).string() + ": " + ec.message();
            return false;
        }
    }
    float gain = 1.0f;
    // Audio comes first because it fills in gain, which the sidecar needs.
    if (!WriteAudio(song, root_ / AudioAddress(name), gain, error)) return false;
    if (!WriteText(ChartText(song), root_ / ChartAddress(name), error)) return false;
    if (!WriteCover(song, root_ / IconAddress(name), error)) return false;
    if (!sidecar_.empty()) {
        fs::create_directories(sidecar_, ec);
        if (ec) {
            error = "cannot create " + sidecar_.string() + ": " + ec.message();
            return false;
        }
        if (!WriteText(SidecarText(song, gain), sidecar_ / (name + ".json"), error)) return false;
    }
    return true;
}

bool SongWriter::WriteAudio(const ComposedSong& song, const fs::path& path, float& gain, std::string& error) const
{
    // MP3 coding overshoots sharp, dense attacks; the master leaves room for that, and this
    // loop makes sure: the encoded file is decoded, and encoded again a little quieter when its
    // peak comes too close to full scale.
    const fs::path temp = TempOf(path);
    // Each song starts at full gain, whatever the caller passed in.
    gain = 1.0f;
    for (int attempt = 0;; ++attempt) {
        float peakDb = 0.0f;
        if (!Encode(song, temp, gain, error) || !DecodedPeakDb(temp, peakDb, error)) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
        if (peakDb <= kMaxDecodedPeakDb) break;
        // Attempts 0 to 3 give at most four encodes; if the fourth is still too loud, the song
        // fails and the temporary file is removed.
        if (attempt == 3) {
            error = "the MP3 of " + song.score.entry.name + " still peaks at " + std::to_string(peakDb) + " dBFS";
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
        // The measured peak already includes the current gain, so the correction multiplies it.
        // The target is 0.2 dB under the limit: a peak of +0.5 dB gives 10^(-1.0 / 20), about
        // 0.89. This line is reached only above the limit, so the gain falls on every retry.
        gain *= std::pow(10.0f, (kMaxDecodedPeakDb - 0.2f - peakDb) / 20.0f);
    }
    return Publish(temp, path, error);
}

bool SongWriter::DecodedPeakDb(const fs::path& path, float& peakDb, std::string& error) const
{
    // libsndfile expects the format field to be zero when opening for reading, and fills in the
    // rest.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot decode " + path.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    std::vector<float> chunk(static_cast<std::size_t>(8192 * std::max(1, info.channels)));
    float peak = 0.0f;
    sf_count_t got = 0;
    // Reads are counted in frames, so the number of samples in the chunk is got times the channel
    // count.
    while ((got = sf_readf_float(file, chunk.data(), 8192)) > 0)
        for (sf_count_t i = 0; i < got * info.channels; ++i) peak = std::max(peak, std::fabs(chunk[static_cast<std::size_t>(i)]));
    sf_close(file);
    // The floor keeps silence from reaching log10(0) and reports it as -180 dB. A peak of 1.0
    // gives 0 dB and 0.5 gives about -6 dB; peaks above 1.0 give positive values.
    peakDb = 20.0f * std::log10(std::max(peak, 1e-9f));
    return true;
}

bool SongWriter::Encode(const ComposedSong& song, const fs::path& temp, float gain, std::string& error) const
{
    SF_INFO info{};
    info.samplerate = song.score.timing.SampleRate();
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    // The format comes from info, so the ".part" ending of the temporary name does not matter
    // here.
    SNDFILE* file = sf_open(temp.string().c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot open " + temp.string() + " for MP3 writing: " + sf_strerror(nullptr);
        return false;
    }
    // Variable bit rate at LAME's quality 2 (about 190 kbit/s on full mixes). The compression
    // level must be set before the mode: changing the mode re-reads the level.
    double compression = 0.2;
    int mode = SF_BITRATE_MODE_VARIABLE;
    if (!sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression) ||
        !sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode)) {
        // The error text belongs to the open handle, so it is fetched before sf_close.
        error = "the MP3 encoder refused its quality settings: " + std::string(sf_strerror(file));
        sf_close(file);
        return false;
    }
    sf_set_string(file, SF_STR_TITLE, song.score.entry.title.c_str());
    sf_set_string(file, SF_STR_ARTIST, song.score.entry.artist.c_str());

    const StereoBuffer& a = song.audio;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * 2));
    bool ok = true;
    for (std::int64_t at = 0; at < a.Frames() && ok; at += kChunkFrames) {
        // The last chunk may be shorter: 100000 frames go out as 65536 and then 34464.
        const std::int64_t n = std::min(kChunkFrames, a.Frames() - at);
        for (std::int64_t i = 0; i < n; ++i) {
            // libsndfile takes interleaved frames, left then right. Frames() is the length of the
            // left channel, so the right one must be at least as long.
            chunk[static_cast<std::size_t>(2 * i)] = a.left[static_cast<std::size_t>(at + i)] * gain;
            chunk[static_cast<std::size_t>(2 * i + 1)] = a.right[static_cast<std::size_t>(at + i)] * gain;
        }
        ok = sf_writef_float(file, chunk.data(), n) == n;
    }
    if (!ok) error = "MP3 encoding failed for " + temp.string() + ": " + sf_strerror(file);
    // The file is closed on both paths, and closing can itself fail while the encoder's last data
    // is written. An earlier write error keeps its own message.
    if (sf_close(file) != 0 && ok) {
        ok = false;
        error = "cannot finish " + temp.string();
    }
    return ok;
}

bool SongWriter::WriteText(const std::string& text, const fs::path& path, std::string& error) const
{
    const fs::path temp = TempOf(path);
    {
        // Binary mode keeps "\n" as one byte on every platform. The inner scope closes the stream
        // before Publish, since Windows may refuse to rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first makes a failure of the buffered write show up in the test below.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    return Publish(temp, path, error);
}

bool SongWriter::WriteCover(const ComposedSong& song, const fs::path& path, std::string& error) const
{
    const fs::path temp = TempOf(path);
    const int size = CoverArt::kSize;
    // The size check runs first, so the PNG writer does not read past a cover that is too small.
    // It expects three bytes per pixel in rows of size * 3 bytes.
    if (song.cover.size() != static_cast<std::size_t>(size * size * 3) ||
        !stbi_write_png(temp.string().c_str(), size, size, 3, song.cover.data(), size * 3)) {
        error = "cannot write the cover " + temp.string();
        return false;
    }
    return Publish(temp, path, error);
}

std::string SongWriter::ChartText(const ComposedSong& song)
{
    const std::string& name = song.score.entry.name;
    std::ostringstream out;
    out << "{\n";
    out << "  \"format\": 1,\n";
    // The layout is written by hand to get one event per line; the JSON library is used only to
    // quote and escape strings.
    out << "  \"name\": " << nlohmann::json(name).dump() << ",\n";
    out << "  \"audioClip\": " << nlohmann::json(AudioAddress(name)).dump() << ",\n";
    out << "  \"sampleRate\": " << song.score.timing.SampleRate() << ",\n";
    out << "  \"tracks\": [\n";
    out << "    { \"eventId\": \"Notes\", \"events\": [\n";
    const auto& events = song.chart.events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ChartEvent& e = events[i];
        out << "      [" << e.start << ", " << e.end << ", ";
        // The third element is the text when there is one, otherwise the numeric code; an event
        // with text does not get its code written.
        if (e.text.empty()) out << e.code;
        else out << nlohmann::json(e.text).dump();
        // JSON allows no trailing comma, so the last event goes without one.
        out << "]" << (i + 1 < events.size() ? "," : "") << "\n";
    }
    out << "    ] }\n";
    out << "  ]\n";
    out << "}\n";
    return out.str();
}

std::string SongWriter::SidecarText(const ComposedSong& song, float gain) const
{
    // Excerpts start a little before three taps (first, middle, last), where attacks make a
    // misaligned decode obvious; samples are the mono mix scaled to 16-bit integers.
    std::vector<std::int64_t> taps;
    for (const ChartEvent& e : song.chart.events)
        if (e.code == static_cast<int>(ChartCode::Tap)) taps.push_back(e.start);
    // The ordered type keeps the keys in the order they are set here.
    nlohmann::ordered_json j;
    j["name"] = song.score.entry.name;
    j["sampleRate"] = song.score.timing.SampleRate();
    j["channels"] = 2;
    j["frames"] = song.audio.Frames();
    j["gain"] = gain;
    std::ostringstream hash;
    hash << std::hex << SongComposer::PcmHash(song.audio, gain);
    // The hash is stored as hex text, since many JSON readers hold numbers as doubles and would
    // lose digits of a large integer.
    j["pcmHash"] = hash.str();
    j["peakDb"] = std::round(song.mastering.peakDb * 100.0f) / 100.0f;
    j["loudRmsDb"] = std::round(song.mastering.loudRmsDb * 100.0f) / 100.0f;
    nlohmann::ordered_json excerpts = nlohmann::ordered_json::array();
    const std::int64_t length = 4096;
    if (!taps.empty()) {
        // Five taps pick indices 0, 2 and 4. With one tap all three picks are the same, and the
        // excerpt is repeated.
        for (std::size_t pick : {std::size_t{0}, taps.size() / 2, taps.size() - 1}) {
            // A tap at sample 500 starts its excerpt at 0, not at -524.
            const std::int64_t start = std::max<std::int64_t>(0, taps[pick] - 1024);
            // An excerpt that would run past the end is dropped, not shortened, so each one
            // present has 4096 samples and the list may hold fewer than three.
            if (start + length > song.audio.Frames()) continue;
            std::vector<int> mono;
            for (std::int64_t i = start; i < start + length; ++i) {
                const auto k = static_cast<std::size_t>(i);
                // 16383.5 is half of 32767, so it averages the channels and scales in one step:
                // both at 1.0 with gain 1 give 32767.
                mono.push_back(static_cast<int>(std::lround(16383.5 * gain * (song.audio.left[k] + song.audio.right[k]))));
            }
            excerpts.push_back({{"start", start}, {"mono", mono}});
        }
    }
    j["excerpts"] = excerpts;
    return j.dump() + "\n";
}

}  // namespace songgen
