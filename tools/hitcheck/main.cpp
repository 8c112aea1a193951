// hitcheck: where the hit sounds of an auto-played song landed in the sound the card received,
// against the note times of the song's chart. See HitSoundAnalysis.h for the method and
// scripts/measure-offsets.sh for the runs it measures.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/hitcheck/HitSoundAnalysis.h"

namespace {

using hitcheck::HitSoundAnalysis;

constexpr const char* kUsage =
    "usage: hitcheck --output FILE [--raw-rate HZ] --song AUDIO --chart CHART.asset [--label TEXT]\n"
    "                [--window-ms MS] [--hits-out FILE] [--reference HITS] [--tolerance-ms MS]\n"
    "  --output      the sound a card received: a sound file, or with --raw-rate raw little-endian\n"
    "                float stereo at that rate (what SDL's disk audio driver writes)\n"
    "  --song        the song's audio as the game decodes it; --chart its choreography\n"
    "  --window-ms   how far from a note its sound may be (default 100)\n"
    "  --hits-out    writes one line per note with a sound: <note seconds> <offset ms>\n"
    "  --reference   a --hits-out file of another run of the same chart to compare note for note\n";

// Always returns false, so a reader can report and give up in a single return statement.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "hitcheck: %s\n", message.c_str());
  return false;
}

// Reads a sound file (or raw float stereo when rawRate > 0) as the mean of its channels.
bool ReadMono(const std::string& path, int rawRate, hitcheck::Signal& signal) {
  // Must be zeroed: libsndfile expects format 0 when it is to work out an ordinary file's type by
  // itself.
  SF_INFO info{};
  if (rawRate > 0) {
    // Raw data has no header, so rate, channels and sample format all have to be supplied before
    // the file is opened.
    info.samplerate = rawRate;
    info.channels = 2;
    info.format = SF_FORMAT_RAW | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // No handle exists after a failed open, and passing null to sf_strerror asks for the error of
  // that open.
  if (!file) return Fail("cannot read " + path + " (" + sf_strerror(nullptr) + ")");
  if (info.channels <= 0 || info.samplerate <= 0) {
    sf_close(file);
    return Fail(path + " has no channels or no sample rate");
  }
  signal.rate = info.samplerate;
  signal.mono.clear();
  // sf_readf_float counts frames, not samples, so the buffer needs 4096 times the number of
  // channels.
  std::vector<float> block(static_cast<std::size_t>(4096 * info.channels));
  sf_count_t got = 0;
  while ((got = sf_readf_float(file, block.data(), 4096)) > 0) {
    for (sf_count_t f = 0; f < got; ++f) {
      // The output and the song go through the same averaging, so their mono signals stay
      // comparable.
      float sum = 0.0f;
      for (int c = 0; c < info.channels; ++c) sum += block[static_cast<std::size_t>(f * info.channels + c)];
      signal.mono.push_back(sum / static_cast<float>(info.channels));
    }
  }
  sf_close(file);
  if (signal.mono.empty()) return Fail(path + " holds no samples");
  return true;
}

// The times of the chart's notes that make a hit sound, in seconds, sorted, each time once (the
// two halves of a double sound as one): short notes (1), doubles (8) and the heads of holds and
// double holds (spans of 16 and 32; an instant 16 or 32 is a hold's end piece and sounds nothing).
bool ReadNoteTimes(const std::string& path, std::vector<double>& times) {
  std::ifstream in(path);
  if (!in) return Fail("cannot read the chart " + path);
  // The last argument turns exceptions off; a syntax error then shows up as a discarded value,
  // tested next.
  const nlohmann::json chart = nlohmann::json::parse(in, nullptr, false);
  if (chart.is_discarded() || !chart.is_object()) return Fail("the chart " + path + " is not JSON");
  const auto rate = chart.find("sampleRate");
  const auto tracks = chart.find("tracks");
  // The order of these tests matters: each makes sure that what the next one reaches into exists.
  if (rate == chart.end() || !rate->is_number_integer() || rate->get<int>() <= 0 || tracks == chart.end() ||
      !tracks->is_array() || tracks->empty() || !(*tracks)[0].contains("events") ||
      !(*tracks)[0]["events"].is_array())
    return Fail("the chart " + path + " has no sample rate or no events in its first track");
  const double sampleRate = rate->get<int>();
  for (const nlohmann::json& event : (*tracks)[0]["events"]) {
    // An event of another shape is skipped and doesn't fail the chart.
    if (!event.is_array() || event.size() < 3 || !event[0].is_number_integer() || !event[1].is_number_integer() ||
        !event[2].is_number_integer())
      continue;
    const long long start = event[0].get<long long>(), end = event[1].get<long long>();
    const int code = event[2].get<int>();
    // Start and end count in units of sampleRate. At 48000, an event [48000, 96000, 16] gives a
    // note at 1.0 s, while [48000, 48000, 16] gives none.
    if (code == 1 || code == 8 || ((code == 16 || code == 32) && end > start))
      times.push_back(static_cast<double>(start) / sampleRate);
  }
  // std::unique removes only neighbouring duplicates, so the sort has to come first; Match also
  // needs the times in order. Exact comparison is enough here, because equal starts divide to
  // equal values.
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  if (times.empty()) return Fail("the chart " + path + " has no notes");
  return true;
}

// Reads pairs of numbers in the form main writes for --hits-out, and stops at the first text that
// isn't a number, keeping the pairs before it.
bool ReadHits(const std::string& path, std::vector<hitcheck::Hit>& hits) {
  std::ifstream in(path);
  if (!in) return Fail("cannot read the reference " + path);
  hitcheck::Hit hit;
  while (in >> hit.noteSeconds >> hit.offsetMs) hits.push_back(hit);
  // Compare finds its partners by binary search over note times.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.noteSeconds < b.noteSeconds; });
  if (hits.empty()) return Fail("the reference " + path + " lists no hits");
  return true;
}

// Converts an amplitude to decibels relative to 1.0: 0.005 gives about -46. Zero has no logarithm,
// so -999 stands for silence in the report.
double Db(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -999.0; }

// Lists at most six times, to keep the report line short, and ends with dots when there are more.
std::string Times(const std::vector<double>& seconds) {
  std::string text;
  for (std::size_t i = 0; i < seconds.size() && i < 6; ++i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%.3f", i ? " " : "", seconds[i]);
    text += buffer;
  }
  if (seconds.size() > 6) text += " ...";
  return text;
}

}  // namespace

// Returns 2 for bad arguments and 1 when an input can't be read, the song isn't found, no note has
// a sound or the hits file can't be opened. Differences beyond the tolerance are only printed;
// they don't change the exit status.
int main(int argc, char** argv) {
  std::string outputPath, songPath, chartPath, hitsOut, referencePath, label = "run";
  int rawRate = 0;
  double windowMs = 100.0, toleranceMs = 2.0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last without its value fails every test below and ends in the error branch.
    const bool hasValue = i + 1 < argc;
    if (a == "--output" && hasValue) outputPath = argv[++i];
    else if (a == "--raw-rate" && hasValue) rawRate = std::atoi(argv[++i]);
    else if (a == "--song" && hasValue) songPath = argv[++i];
    else if (a == "--chart" && hasValue) chartPath = argv[++i];
    else if (a == "--label" && hasValue) label = argv[++i];
    else if (a == "--window-ms" && hasValue) windowMs = std::atof(argv[++i]);
    else if (a == "--tolerance-ms" && hasValue) toleranceMs = std::atof(argv[++i]);
    else if (a == "--hits-out" && hasValue) hitsOut = argv[++i];
    else if (a == "--reference" && hasValue) referencePath = argv[++i];
    else {
      std::fprintf(stderr, "hitcheck: unknown or incomplete argument %s\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // std::atof gives 0 for text that isn't a number, so a mistyped window is also turned away here.
  if (outputPath.empty() || songPath.empty() || chartPath.empty() || windowMs <= 0.0) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }

  hitcheck::Signal output, song;
  std::vector<double> notes;
  std::vector<hitcheck::Hit> reference;
  // The raw rate applies to the output alone; the song is always opened as a sound file.
  if (!ReadMono(outputPath, rawRate, output) || !ReadMono(songPath, 0, song) || !ReadNoteTimes(chartPath, notes))
    return 1;
  // Read before the analysis, so a bad reference path fails before the slow search begins.
  if (!referencePath.empty() && !ReadHits(referencePath, reference)) return 1;

  const hitcheck::SongStart start = HitSoundAnalysis::FindSongStart(output, song);
  if (!start.found) {
    std::fprintf(stderr, "hitcheck: %s: the song was not found in the output: %s\n", label.c_str(), start.why.c_str());
    return 1;
  }
  // The refined start goes to both this call and SoundSeconds, so the subtraction and the onset
  // times share one zero point.
  const hitcheck::SongRemoval removal = HitSoundAnalysis::RemoveSong(output, song, start.outputFrame);
  // Used for the report only: SoundSeconds derives the same threshold again from the same floor.
  const double threshold = HitSoundAnalysis::OnsetThreshold(removal.floorRms);
  const std::vector<double> onsets = HitSoundAnalysis::SoundSeconds(removal, output, song, start.outputFrame);
  const hitcheck::HitMatch match = HitSoundAnalysis::Match(onsets, notes, windowMs);
  const hitcheck::OffsetFigures f = HitSoundAnalysis::Summarize(match.hits);

  std::printf("%-12s song at output %.3f s (%d of %d pieces agree), music gain %.3f, residual %.1f dBFS, "
              "onset threshold %.1f dBFS\n",
              label.c_str(), start.outputFrame / output.rate, start.agreeing, start.pieces, removal.medianGain,
              Db(removal.floorRms), Db(threshold));
  // Stops before the figures, which would all read zero, and before any hits file is written.
  if (f.count == 0) {
    std::printf("%-12s no note has a sound within %.0f ms (%zu onsets in the song)\n", label.c_str(), windowMs,
                onsets.size());
    return 1;
  }
  std::printf("%-12s sounds %d of %zu notes  median %+.2f ms  p5..p95 %+.2f..%+.2f  min..max %+.2f..%+.2f  "
              "first minute %+.2f (%d, earliest %+.2f)  last minute %+.2f (%d, earliest %+.2f)  drift %+.2f ms\n",
              label.c_str(), f.count, notes.size(), f.median, f.p5, f.p95, f.min, f.max, f.firstMinuteMean,
              f.firstMinuteCount, f.firstMinuteMin, f.lastMinuteMean, f.lastMinuteCount, f.lastMinuteMin, f.Drift());
  // Printed only when something is left over. The counts are complete, while the bracketed lists
  // are cut to six times.
  if (!match.silentNotes.empty() || !match.otherSounds.empty())
    std::printf("%-12s notes without a sound: %zu [%s]  other sounds: %zu [%s]\n", label.c_str(),
                match.silentNotes.size(), Times(match.silentNotes).c_str(), match.otherSounds.size(),
                Times(match.otherSounds).c_str());
  // Non-empty exactly when --reference was given, because ReadHits fails on a file without hits.
  if (!reference.empty()) {
    const hitcheck::Comparison c = HitSoundAnalysis::Compare(match.hits, reference, toleranceMs);
    const hitcheck::OffsetFigures& d = c.difference;
    std::printf("%-12s less the reference, note for note (%d): median %+.2f ms  p5..p95 %+.2f..%+.2f  "
                "worst %.2f ms  beyond +-%.1f ms: %d  unpaired %d\n",
                label.c_str(), d.count, d.median, d.p5, d.p95, c.worstAbs, toleranceMs, c.beyond, c.unpaired);
  }
  if (!hitsOut.empty()) {
    std::FILE* file = std::fopen(hitsOut.c_str(), "w");
    if (!file) {
      std::fprintf(stderr, "hitcheck: cannot write %s\n", hitsOut.c_str());
      return 1;
    }
    // Note times are rounded to a microsecond, well inside the 1 ms within which Compare pairs
    // notes when this file serves as a later run's reference.
    for (const hitcheck::Hit& hit : match.hits) std::fprintf(file, "%.6f %+.3f\n", hit.noteSeconds, hit.offsetMs);
    std::fclose(file);
  }
  return 0;
}
