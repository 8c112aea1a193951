/*
 * Finds a song inside recorded output, subtracts it and reads the timing of the sounds that
 * remain. FindSongStart gets a rough start by correlating pieces of the song at a quarter of the
 * output rate, then refines it at the full rate by least residual. That start has to go unchanged
 * into RemoveSong and SoundSeconds, because the first lines the song up for subtraction and the
 * second turns output frames into song time with it. Match then ties onsets to notes, and
 * Summarize and Compare reduce the offsets to figures. The functions share no state: each result
 * is passed on by the caller.
 */
#include "tools/hitcheck/HitSoundAnalysis.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace hitcheck {

namespace {

// One coarse frame is four output frames, so a coarse lag is only good to about that much; the
// refinement in FindSongStart supplies the rest.
constexpr int kDecimation = 4;          // the coarse search runs at a quarter of the output rate
// 32768 coarse frames cover 131072 output frames, which is about 2.7 s at 48 kHz.
constexpr std::size_t kPiece = 1 << 15;  // frames of a searched piece at the coarse rate
constexpr double kPieceFractions[] = {0.1, 0.3, 0.5, 0.7, 0.9};
constexpr double kMinCorrelation = 0.6;  // a piece found below this is not the song
constexpr double kAgreeFrames = 8.0;     // output frames within which two pieces agree on a start

// Reads as silence outside the signal, so Resample can take neighbours before the first sample and
// past the last without checks of its own.
float At(const std::vector<float>& s, std::int64_t i) {
  return i >= 0 && i < static_cast<std::int64_t>(s.size()) ? s[static_cast<std::size_t>(i)] : 0.0f;
}

// Averages each group of four samples instead of picking one, which damps the high frequencies
// that would fold down at the lower rate. Up to three samples at the end are dropped.
std::vector<float> Decimate(const std::vector<float>& s) {
  std::vector<float> out(s.size() / kDecimation);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0.0f;
    for (int k = 0; k < kDecimation; ++k) sum += s[i * kDecimation + static_cast<std::size_t>(k)];
    out[i] = sum / kDecimation;
  }
  return out;
}

// Takes the nearest rank without interpolating: with 21 values and p 0.95, 0.95 * 20 + 0.5 is
// 19.5, so index 19. The list must be sorted and not empty, since size() - 1 wraps on an empty
// one.
double Percentile(const std::vector<double>& sorted, double p) {
  const auto k = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(k, sorted.size() - 1)];
}

// Works on its own copy because it sorts. An empty list gives 0, and NaN must be kept out by the
// caller as it has no place in the sort order.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Cross-correlation of a long signal with short pieces through one FFT of the signal.
class Correlator {
 public:
  // Keeps only a reference to the signal, so the vector must outlive the correlator. The signal's
  // spectrum is computed once here and reused for every piece.
  explicit Correlator(const std::vector<float>& signal) : signal_(signal) {
    // Doubling from 2 gives an even length, which kiss_fftr requires, with room for the signal and
    // a piece; the rest is zeros.
    size_ = 2;
    while (size_ < signal.size() + kPiece) size_ *= 2;
    forward_ = kiss_fftr_alloc(static_cast<int>(size_), 0, nullptr, nullptr);
    inverse_ = kiss_fftr_alloc(static_cast<int>(size_), 1, nullptr, nullptr);
    std::vector<float> padded(size_, 0.0f);
    std::copy(signal.begin(), signal.end(), padded.begin());
    // A real transform of size_ samples has size_ / 2 + 1 distinct bins.
    spectrum_.resize(size_ / 2 + 1);
    kiss_fftr(forward_, padded.data(), spectrum_.data());
    // Running sum of squares with a leading zero: energy_[b] - energy_[a] is the energy of samples
    // a to b - 1, so Best gets the energy of a window at any lag with one subtraction.
    energy_.assign(signal.size() + 1, 0.0);
    for (std::size_t i = 0; i < signal.size(); ++i) energy_[i + 1] = energy_[i] + double(signal[i]) * signal[i];
  }
  ~Correlator() {
    kiss_fftr_free(forward_);
    kiss_fftr_free(inverse_);
  }
  // A copy would free the same two FFT configurations a second time.
  Correlator(const Correlator&) = delete;
  Correlator& operator=(const Correlator&) = delete;

  // The lag where the piece matches best and its normalised correlation (-1..1).
  std::pair<std::size_t, double> Best(const std::vector<float>& piece) const {
    std::vector<float> padded(size_, 0.0f);
    std::copy(piece.begin(), piece.end(), padded.begin());
    std::vector<kiss_fft_cpx> product(size_ / 2 + 1);
    kiss_fftr(forward_, padded.data(), product.data());
    double pieceEnergy = 0.0;
    for (float v : piece) pieceEnergy += double(v) * v;
    // Multiplying by the conjugate of the piece's spectrum makes the inverse transform a
    // correlation, whose index is the lag; without the conjugate it would be a convolution.
    for (std::size_t i = 0; i < product.size(); ++i) {
      const kiss_fft_cpx a = spectrum_[i], b = product[i];
      product[i].r = a.r * b.r + a.i * b.i;  // a times conj(b)
      product[i].i = a.i * b.r - a.r * b.i;
    }
    std::vector<float> correlation(size_);
    kiss_fftri(inverse_, product.data(), correlation.data());
    // -2 lies below any real correlation, so a piece with nothing to match comes back under
    // kMinCorrelation and the caller drops it.
    std::pair<std::size_t, double> best{0, -2.0};
    if (signal_.size() < piece.size() || pieceEnergy <= 0.0) return best;
    // Only lags where the whole piece lies inside the signal are tried.
    for (std::size_t lag = 0; lag + piece.size() <= signal_.size(); ++lag) {
      const double window = energy_[lag + piece.size()] - energy_[lag];
      // A window of near silence has no meaningful correlation, and its tiny energy would blow up
      // the quotient.
      if (window <= 1e-12) continue;
      // The inverse transform is unscaled, hence the division by size_. Dividing by the root of
      // both energies takes the loudness out, so a song played quietly still scores near 1.
      const double r = correlation[lag] / static_cast<double>(size_) / std::sqrt(window * pieceEnergy);
      if (r > best.second) best = {lag, r};
    }
    return best;
  }

 private:
  const std::vector<float>& signal_;
  std::size_t size_ = 0;
  kiss_fftr_cfg forward_ = nullptr;
  kiss_fftr_cfg inverse_ = nullptr;
  std::vector<kiss_fft_cpx> spectrum_;
  std::vector<double> energy_;
};

// Sum of squares left when the song placed at `start` is fitted to the output over the spans.
double ResidualEnergy(const Signal& output, const Signal& song, double start,
                      const std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  // Song frames per output frame: a 44100 Hz song in a 48000 Hz output gives 0.91875, so 48000
  // output frames after the start the song has reached frame 44100.
  const double step = static_cast<double>(song.rate) / output.rate;
  double total = 0.0;
  for (const auto& [from, to] : spans) {
    const std::vector<float> placed =
        HitSoundAnalysis::Resample(song.mono, (static_cast<double>(from) - start) * step, step, to - from);
    double oo = 0.0, os = 0.0, ss = 0.0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const double o = output.mono[from + i], s = placed[i];
      oo += o * o;
      os += o * s;
      ss += s * s;
    }
    // With the best gain os / ss, the squares left are oo - os * os / ss. Output (2, 4) against
    // song (1, 2) gives oo 20, os 10 and ss 5, so 20 - 100 / 5 = 0, a perfect fit at gain 2. Each
    // span gets its own gain, and a silent span explains nothing, so its full energy counts.
    total += ss > 0.0 ? oo - os * os / ss : oo;
  }
  return total;
}

}  // namespace

std::vector<float> HitSoundAnalysis::Resample(const std::vector<float>& song, double first, double step,
                                              std::size_t frames) {
  std::vector<float> out(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    // Computed from n each time instead of adding step repeatedly, so rounding errors don't pile
    // up over a long song.
    const double position = first + static_cast<double>(n) * step;
    // Floor, not a plain cast, keeps the fraction in 0..1 before the song's start: -0.25 becomes
    // frame -1 with fraction 0.75, where a cast would give frame 0 and a negative fraction.
    const double floorPos = std::floor(position);
    const auto i = static_cast<std::int64_t>(floorPos);
    const auto f = static_cast<float>(position - floorPos);
    const float xm1 = At(song, i - 1), x0 = At(song, i), x1 = At(song, i + 1), x2 = At(song, i + 2);
    // At f = 0 this is x0 and towards f = 1 it approaches x1, so the curve passes through the
    // samples and joins up between them.
    out[n] = x0 + 0.5f * f * (x1 - xm1 + f * (2.0f * xm1 - 5.0f * x0 + 4.0f * x1 - x2 + f * (3.0f * (x0 - x1) + x2 - xm1)));
  }
  return out;
}

SongStart HitSoundAnalysis::FindSongStart(const Signal& output, const Signal& song) {
  SongStart result;
  if (output.rate <= 0 || song.rate <= 0 || output.mono.empty() || song.mono.empty()) {
    result.why = "an empty signal or no sample rate";
    return result;
  }
  const double step = static_cast<double>(song.rate) / output.rate;
  const auto songFrames = static_cast<std::size_t>(static_cast<double>(song.mono.size()) / step);
  // Brings the song to the output's rate first, so that lags between the two decimated signals
  // count the same unit of time.
  const std::vector<float> placed = Resample(song.mono, 0.0, step, songFrames);
  const std::vector<float> coarseSong = Decimate(placed);
  const std::vector<float> coarseOutput = Decimate(output.mono);
  // Must come before the search: size() - kPiece below is unsigned and would wrap for a shorter
  // song.
  if (coarseSong.size() < kPiece || coarseOutput.size() < kPiece) {
    result.why = "the song or the output is shorter than one searched piece (2.7 s)";
    return result;
  }
  const Correlator correlator(coarseOutput);
  std::vector<std::pair<double, std::size_t>> candidates;  // output start, piece begin (coarse)
  for (double fraction : kPieceFractions) {
    // The fraction applies to the last possible beginning, so the piece always fits. A 60 s song
    // at 48 kHz has 720000 coarse frames, and 0.5 puts the piece at 343616.
    const auto begin = static_cast<std::size_t>(fraction * static_cast<double>(coarseSong.size() - kPiece));
    const std::vector<float> piece(coarseSong.begin() + static_cast<std::ptrdiff_t>(begin),
                                   coarseSong.begin() + static_cast<std::ptrdiff_t>(begin + kPiece));
    ++result.pieces;
    const auto [lag, r] = correlator.Best(piece);
    if (r < kMinCorrelation) continue;
    // Taking the piece's place in the song from its place in the output gives the song's start:
    // lag 50000 and begin 20000 mean output frame 120000. It is negative when the output begins
    // partway into the song.
    candidates.push_back({(static_cast<double>(lag) - static_cast<double>(begin)) * kDecimation, begin});
  }
  if (candidates.empty()) {
    result.why = "no piece of the song is in the output";
    return result;
  }
  // The start most pieces agree on; on a tie the later one (a preview plays before the song).
  double start = 0.0;
  // Every candidate also agrees with itself, so the first one always replaces the initial zero,
  // even when its start is negative.
  for (const auto& [candidate, begin] : candidates) {
    int agreeing = 0;
    for (const auto& other : candidates) agreeing += std::abs(other.first - candidate) <= kAgreeFrames;
    if (agreeing > result.agreeing || (agreeing == result.agreeing && candidate > start)) {
      result.agreeing = agreeing;
      start = candidate;
    }
  }
  // One lone candidate is accepted, but when several were found at least two of them must agree.
  if (candidates.size() > 1 && result.agreeing < 2) {
    result.why = "the song's pieces were found at starts that disagree";
    return result;
  }
  // Refine over the agreeing pieces at the full rate: a grid of quarter frames, then a golden
  // section search on the best cell.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  // Spans are fixed in output frames from here on, so every start tried below is judged on the
  // same output samples. Pieces that disagree, or that would reach outside the output, are left
  // out.
  for (const auto& [candidate, begin] : candidates) {
    if (std::abs(candidate - start) > kAgreeFrames) continue;
    const double from = start + static_cast<double>(begin * kDecimation);
    const double to = from + static_cast<double>(kPiece * kDecimation);
    if (from < 0.0 || to > static_cast<double>(output.mono.size())) continue;
    spans.push_back({static_cast<std::size_t>(from), static_cast<std::size_t>(to)});
  }
  if (spans.empty()) {
    result.why = "the song runs past the end of the output";
    return result;
  }
  const auto energy = [&](double s) { return ResidualEnergy(output, song, s, spans); };
  double best = start, bestEnergy = energy(start);
  // Searches 10 frames either side, two more than the agreement limit, in 81 steps. The grid comes
  // first because a golden section search needs a bracket with a single dip and could settle in a
  // wrong one over the full range.
  for (double s = start - kAgreeFrames - 2.0; s <= start + kAgreeFrames + 2.0; s += 0.25) {
    const double e = energy(s);
    if (e < bestEnergy) {
      bestEnergy = e;
      best = s;
    }
  }
  // The bracket starts half a frame wide and keeps about 0.618 of its width each round, so 24
  // rounds leave about 0.000005 of a frame.
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = best - 0.25, b = best + 0.25;
  double c = b - golden * (b - a), d = a + golden * (b - a);
  double ec = energy(c), ed = energy(d);
  for (int i = 0; i < 24; ++i) {
    if (ec < ed) {
      // The surviving inner point becomes the other inner point of the smaller bracket, so each
      // round costs one new energy. The old c has to move to d before c is recomputed.
      b = d, d = c, ed = ec;
      c = b - golden * (b - a), ec = energy(c);
    } else {
      a = c, c = d, ec = ed;
      d = a + golden * (b - a), ed = energy(d);
    }
  }
  result.found = true;
  result.outputFrame = 0.5 * (a + b);
  return result;
}

SongRemoval HitSoundAnalysis::RemoveSong(const Signal& output, const Signal& song, double start) {
  SongRemoval removal;
  // Starts as a full copy, so frames before and after the song stay as they were.
  removal.residual = output.mono;
  if (output.rate <= 0 || song.rate <= 0) return removal;
  const double step = static_cast<double>(song.rate) / output.rate;
  const auto block = static_cast<std::size_t>(output.rate / 10);
  const auto tenMs = static_cast<std::size_t>(output.rate / 100);
  const double songEnd = start + static_cast<double>(song.mono.size()) / step;
  // The song may begin before the output or run past its end; the clamp limits all the work to the
  // frames they share.
  const auto from = static_cast<std::size_t>(std::clamp(start, 0.0, static_cast<double>(output.mono.size())));
  const auto to = static_cast<std::size_t>(std::clamp(songEnd, 0.0, static_cast<double>(output.mono.size())));
  // A gain a block; a sound on top of the song pulls its block's gain a little, so each block is
  // scaled by the median gain of the second around it (a step between blocks would read as an
  // onset).
  std::vector<double> gains;
  std::vector<std::vector<float>> placed;
  for (std::size_t b = from; b < to; b += block) {
    const std::size_t n = std::min(block, to - b);
    placed.push_back(Resample(song.mono, (static_cast<double>(b) - start) * step, step, n));
    double os = 0.0, ss = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      os += double(output.mono[b + i]) * placed.back()[i];
      ss += double(placed.back()[i]) * placed.back()[i];
    }
    // NaN marks a block where the song is silent and no gain can be measured. A zero would instead
    // drag down the medians of the blocks around it.
    gains.push_back(ss > 1e-9 ? os / ss : std::nan(""));
  }
  std::vector<double> floors, heard;
  for (std::size_t k = 0; k < gains.size(); ++k) {
    std::vector<double> around;
    // Five blocks either side plus the block itself, fewer at the ends. The test on k keeps the
    // unsigned subtraction from wrapping in the first five.
    for (std::size_t j = k >= 5 ? k - 5 : 0; j < std::min(gains.size(), k + 6); ++j)
      if (!std::isnan(gains[j])) around.push_back(gains[j]);
    // With the song silent all around there is nothing to subtract, and gain 0 leaves the output
    // as it is.
    const double gain = around.empty() ? 0.0 : Median(around);
    // Blocks where the song is silent are subtracted with their neighbours' gain but don't count
    // towards the reported music level.
    if (!std::isnan(gains[k])) heard.push_back(gain);
    const std::size_t b = from + k * block;
    for (std::size_t i = 0; i < placed[k].size(); ++i) removal.residual[b + i] -= static_cast<float>(gain * placed[k][i]);
  }
  // Measured after the subtraction, over whole 10 ms windows only. Taking the median of these
  // keeps short hit sounds from raising the floor as long as they fill less than half the windows.
  for (std::size_t b = from; b + tenMs <= to && tenMs > 0; b += tenMs) {
    double sum = 0.0;
    for (std::size_t i = 0; i < tenMs; ++i) sum += double(removal.residual[b + i]) * removal.residual[b + i];
    floors.push_back(std::sqrt(sum / static_cast<double>(tenMs)));
  }
  removal.medianGain = Median(heard);
  removal.floorRms = Median(floors);
  return removal;
}

// The minimum takes over below a floor of 0.0005: a floor of 0.0002 gives 0.005, while 0.001 gives
// 0.01.
double HitSoundAnalysis::OnsetThreshold(double floorRms) { return std::max(10.0 * floorRms, 0.005); }

std::vector<double> HitSoundAnalysis::FindOnsets(const std::vector<float>& residual, int rate, std::size_t from,
                                                 std::size_t to, double threshold, double holdMs) {
  std::vector<double> onsets;
  to = std::min(to, residual.size());
  const auto rise = static_cast<std::size_t>(rate / 500);  // 2 ms
  const auto hold = static_cast<std::size_t>(holdMs * rate / 1000.0);
  for (std::size_t n = from; n < to; ++n) {
    if (std::abs(residual[n]) <= threshold) continue;
    double peak = 0.0;
    for (std::size_t k = n; k < std::min(to, n + rise); ++k) peak = std::max(peak, double(std::abs(residual[k])));
    // Moves on by one frame only, so a sound that swells slowly is still reported, at the first
    // frame from which it doubles the threshold in time.
    if (peak < 2.0 * threshold) continue;
    onsets.push_back(static_cast<double>(n));
    // The loop adds the last frame itself: 45 ms at 48 kHz is 2160 frames, so n moves by 2159 and
    // the next one looked at is n + 2160. The minimum of 1 keeps a zero hold from wrapping.
    n += std::max<std::size_t>(hold, 1) - 1;
  }
  return onsets;
}

// Needs the same start that RemoveSong was given. An onset at frame 144000 with the song starting
// at 96000 and 48000 Hz is 1.0 s of song time.
std::vector<double> HitSoundAnalysis::SoundSeconds(const SongRemoval& removal, const Signal& output,
                                                   const Signal& song, double start) {
  std::vector<double> seconds;
  if (output.rate <= 0 || song.rate <= 0) return seconds;
  const double songFrames = static_cast<double>(song.mono.size()) * output.rate / song.rate;
  const auto from = static_cast<std::size_t>(std::max(0.0, start));
  const auto to = static_cast<std::size_t>(std::max(0.0, start + songFrames));
  for (double frame : FindOnsets(removal.residual, output.rate, from, to, OnsetThreshold(removal.floorRms), 45.0))
    seconds.push_back((frame - start) / output.rate);
  return seconds;
}

// Each onset goes to its nearest note, and a note wanted by several keeps the closest. For a note
// at 2.000, an onset at 1.990 claims it, then one at 2.004 takes it over and 1.990 is listed among
// the other sounds. A displaced onset is not offered to another note.
HitMatch HitSoundAnalysis::Match(const std::vector<double>& onsetSeconds, const std::vector<double>& noteSeconds,
                                 double windowMs) {
  HitMatch match;
  const double window = windowMs / 1000.0;
  std::vector<int> claimedBy(noteSeconds.size(), -1);  // onset index serving each note
  for (std::size_t o = 0; o < onsetSeconds.size(); ++o) {
    const double t = onsetSeconds[o];
    // Binary search, so the notes must be sorted; the nearest note is either the one found or the
    // one before it.
    const auto it = std::lower_bound(noteSeconds.begin(), noteSeconds.end(), t);
    std::ptrdiff_t nearest = -1;
    double distance = window;
    for (auto candidate : {it - 1, it}) {
      if (candidate < noteSeconds.begin() || candidate >= noteSeconds.end()) continue;
      const double d = std::abs(*candidate - t);
      // Equality counts, so an onset exactly at the window's edge still matches, and one halfway
      // between two notes goes to the later.
      if (d <= distance) {
        distance = d;
        nearest = candidate - noteSeconds.begin();
      }
    }
    if (nearest < 0) {
      match.otherSounds.push_back(t);
      continue;
    }
    int& claim = claimedBy[static_cast<std::size_t>(nearest)];
    if (claim >= 0) {
      const double held = std::abs(onsetSeconds[static_cast<std::size_t>(claim)] - noteSeconds[static_cast<std::size_t>(nearest)]);
      // On equal distance the onset that came first keeps the note.
      if (held <= distance) {
        match.otherSounds.push_back(t);
        continue;
      }
      match.otherSounds.push_back(onsetSeconds[static_cast<std::size_t>(claim)]);
    }
    claim = static_cast<int>(o);
  }
  for (std::size_t i = 0; i < noteSeconds.size(); ++i) {
    if (claimedBy[i] < 0) {
      match.silentNotes.push_back(noteSeconds[i]);
      continue;
    }
    match.hits.push_back({noteSeconds[i], 1000.0 * (onsetSeconds[static_cast<std::size_t>(claimedBy[i])] - noteSeconds[i])});
  }
  std::sort(match.otherSounds.begin(), match.otherSounds.end());
  return match;
}

OffsetFigures HitSoundAnalysis::Summarize(const std::vector<Hit>& hits) {
  OffsetFigures figures;
  // Leaves all figures at zero, and spares Percentile and the front() and back() calls below an
  // empty list.
  if (hits.empty()) return figures;
  std::vector<double> sorted;
  for (const Hit& hit : hits) sorted.push_back(hit.offsetMs);
  std::sort(sorted.begin(), sorted.end());
  figures.count = static_cast<int>(sorted.size());
  figures.median = Median(sorted);
  figures.p5 = Percentile(sorted, 0.05);
  figures.p95 = Percentile(sorted, 0.95);
  figures.min = sorted.front();
  figures.max = sorted.back();
  // Relies on the hits being in note order, as Match returns them.
  const double first = hits.front().noteSeconds, last = hits.back().noteSeconds;
  double firstSum = 0.0, lastSum = 0.0;
  // Starting from the largest offset lets the std::min calls below settle on the true minimum.
  figures.firstMinuteMin = figures.lastMinuteMin = figures.max;
  for (const Hit& hit : hits) {
    if (hit.noteSeconds < first + 60.0) {
      firstSum += hit.offsetMs, ++figures.firstMinuteCount;
      figures.firstMinuteMin = std::min(figures.firstMinuteMin, hit.offsetMs);
    }
    if (hit.noteSeconds > last - 60.0) {
      lastSum += hit.offsetMs, ++figures.lastMinuteCount;
      figures.lastMinuteMin = std::min(figures.lastMinuteMin, hit.offsetMs);
    }
  }
  // Neither count can be zero, since the first hit lies in the first minute and the last hit in
  // the last.
  figures.firstMinuteMean = firstSum / figures.firstMinuteCount;
  figures.lastMinuteMean = lastSum / figures.lastMinuteCount;
  return figures;
}

Comparison HitSoundAnalysis::Compare(const std::vector<Hit>& hits, const std::vector<Hit>& reference,
                                     double toleranceMs) {
  Comparison comparison;
  std::vector<Hit> differences;
  for (const Hit& hit : hits) {
    // Starting the search 1 ms early also finds a reference time slightly below this one, as
    // rounding in a written hits file can make it. The reference must be sorted by note time.
    const auto it = std::lower_bound(reference.begin(), reference.end(), hit.noteSeconds - 0.001,
                                     [](const Hit& h, double t) { return h.noteSeconds < t; });
    if (it == reference.end() || std::abs(it->noteSeconds - hit.noteSeconds) > 0.001) {
      ++comparison.unpaired;
      continue;
    }
    const double d = hit.offsetMs - it->offsetMs;
    differences.push_back({hit.noteSeconds, d});
    comparison.worstAbs = std::max(comparison.worstAbs, std::abs(d));
    comparison.beyond += std::abs(d) > toleranceMs;
  }
  // The differences keep the order of hits, which Summarize needs for its first and last minute.
  comparison.difference = Summarize(differences);
  return comparison;
}

}  // namespace hitcheck
