#pragma once

#include <cstdint>
#include <vector>

#include "tools/songgen/Scale.h"
#include "tools/songgen/SongEntry.h"
#include "tools/songgen/Timing.h"

namespace songgen {

enum class SectionKind { Intro, Verse, Chorus, Bridge, Outro };

// A stretch of whole bars with one role in the song's form. Energy 0 is sparse (intro,
// breakdown), 1 a verse, 2 a full chorus.
struct Section {
    SectionKind kind = SectionKind::Verse;
    int firstBar = 0;
    int bars = 8;
    int energy = 1;
    std::int64_t startSample = 0;
    std::int64_t endSample = 0;
};

// A pitched note. `start` is the sample at which its attack begins; `length` is the time until
// its release begins (the release tail sounds after it).
struct Note {
    std::int64_t start = 0;
    std::int64_t length = 0;
    int midi = 60;
    float velocity = 0.8f;
    int step = 0;             // grid step of the start, counted from the song's first bar
    bool accent = false;      // marks a section's downbeat or a phrase climax
    bool phraseEnd = false;   // the last note of a melodic phrase
};

enum class DrumSound { Kick, Snare, Clap, ClosedHat, OpenHat, Crash, Tom };

struct DrumHit {
    std::int64_t start = 0;
    DrumSound sound = DrumSound::Kick;
    float velocity = 0.8f;
    int step = 0;
    float pitch = 1.0f;       // tuning factor (toms in a fill fall from high to low)
};

// The whole composition of one song, before any sound is made. Samples are frames at the
// timing's sample rate. Notes and hits of each part are sorted by start.
struct Score {
    SongEntry entry;
    Timing timing{120.0, 44100, 0.0, 0};
    Scale scale{0, Mode::Major};
    std::vector<Section> sections;
    std::vector<Chord> barChords;      // one chord per bar
    std::vector<Note> lead;
    std::vector<Note> bass;
    std::vector<Note> chords;          // the main chord instrument
    std::vector<Note> layer;           // a second, quieter chord layer in the big sections
    std::vector<DrumHit> drums;
    std::vector<std::int64_t> themeMarks;  // section changes that switch the game's theme
    int totalBars = 0;
    std::int64_t musicEndSample = 0;   // end of the last bar
    std::int64_t totalSamples = 0;     // length of the clip, the ring-out included
};

}  // namespace songgen
