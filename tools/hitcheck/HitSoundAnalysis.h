#pragma once
// Where the hit sounds of a played song landed in the sound a card received, measured against
// the song itself: the song's decoded samples are found in the output, scaled and subtracted, and
// what is left (the hit sounds, the odd UI sound) is searched for onsets, each matched to the
// chart's nearest note. All of it is pure: the signals come in as mono float samples and the
// answers go out as numbers, so a test can feed it a synthetic mix.
//
// Units: frames are sample frames of the signal they belong to; seconds and note times are song
// time (0 is the song's first sample); offsets are milliseconds, the sound's time less the note's.
#include <string>
#include <vector>

namespace hitcheck {

struct Signal {
  std::vector<float> mono;
  int rate = 0;  // frames a second
};

// Where the song's first sample sounds in the output: song frame k sounds at output frame
// outputFrame + k * output.rate / song.rate.
struct SongStart {
  bool found = false;
  double outputFrame = 0.0;
  int pieces = 0;     // song pieces searched for in the output
  int agreeing = 0;   // pieces found at this start
  std::string why;    // when not found: what went wrong
};

struct SongRemoval {
  std::vector<float> residual;  // the output less the scaled song, frame for frame
  double medianGain = 0.0;      // the song's level in the output (the music volume)
  double floorRms = 0.0;        // median RMS of 10 ms of residual while the song plays
};

struct Hit {
  double noteSeconds = 0.0;
  double offsetMs = 0.0;  // the sound's onset less the note's time
};

struct HitMatch {
  std::vector<Hit> hits;               // in note order
  std::vector<double> silentNotes;     // note times with no sound inside the window
  std::vector<double> otherSounds;     // onset times near no note
};

// Figures of a set of offsets. Minutes count from the first and the last note listed: on a song
// shorter than two minutes the two overlap.
struct OffsetFigures {
  int count = 0;
  double median = 0.0, p5 = 0.0, p95 = 0.0, min = 0.0, max = 0.0;
  double firstMinuteMean = 0.0, lastMinuteMean = 0.0;
  double firstMinuteMin = 0.0, lastMinuteMin = 0.0;  // the earliest sound of each
  int firstMinuteCount = 0, lastMinuteCount = 0;
  double Drift() const { return lastMinuteMean - firstMinuteMean; }
};

// Per-note comparison of two runs of the same chart: this run's offset less the reference's.
struct Comparison {
  OffsetFigures difference;
  double worstAbs = 0.0;
  int beyond = 0;  // notes whose difference exceeds the tolerance
  int unpaired = 0;  // notes of this run the reference has no sound for
};

class HitSoundAnalysis {
 public:
  // `frames` samples of `song` read from position first + n * step (song frames), with the same
  // 4-point Catmull-Rom interpolation the mixer uses; outside the song reads as silence.
  static std::vector<float> Resample(const std::vector<float>& song, double first, double step, std::size_t frames);

  // Finds the song in the output: pieces spread over the song are located by normalised
  // cross-correlation, the start most of them agree on wins (a preview of one passage earlier in
  // the output cannot outvote the whole song), and the start is refined to a fraction of a frame
  // by least residual.
  static SongStart FindSongStart(const Signal& output, const Signal& song);

  // The output less the song placed at `start`, scaled by a least-squares gain per 100 ms.
  static SongRemoval RemoveSong(const Signal& output, const Signal& song, double start);

  // The level a sound must pass to count as one, over a residual whose median 10 ms RMS is
  // `floorRms`: ten times that, and never under -46 dBFS (a hit sound peaks near -14 dBFS and
  // passes -30 dBFS within two frames of its start).
  static double OnsetThreshold(double floorRms);

  // Output frames where a sound begins in the residual between two output frames: the first
  // sample above the threshold that rises to twice it within 2 ms; a sound holds the detector
  // for `holdMs` after its onset.
  static std::vector<double> FindOnsets(const std::vector<float>& residual, int rate, std::size_t from,
                                        std::size_t to, double threshold, double holdMs);

  // The onsets while the song plays, in seconds of song time: FindOnsets over the residual of
  // RemoveSong at OnsetThreshold, a sound holding the detector for 45 ms (a hit sound's length).
  static std::vector<double> SoundSeconds(const SongRemoval& removal, const Signal& output, const Signal& song,
                                          double start);

  // Pairs each note with the nearest onset within ±windowMs (an onset serves one note, the
  // nearer). Both lists in seconds of song time, sorted.
  static HitMatch Match(const std::vector<double>& onsetSeconds, const std::vector<double>& noteSeconds,
                        double windowMs);

  static OffsetFigures Summarize(const std::vector<Hit>& hits);

  // Pairs notes by time (within 1 ms) and summarises this run less the reference.
  static Comparison Compare(const std::vector<Hit>& hits, const std::vector<Hit>& reference, double toleranceMs);
};

}  // namespace hitcheck
