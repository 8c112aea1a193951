#pragma once

#include <cstdint>
#include <string>

namespace songgen {

enum class Mode { Major, Minor, Dorian, Mixolydian, Lydian };

// Mood steers harmony pools, melodic contour, brightness and space; it never changes the form.
enum class Mood { Bright, Energetic, Dreamy, Dark, Chill, Epic, Playful, Melancholic };

enum class DrumKit { Electronic, Punchy, Chip, Lofi };
enum class Groove { FourOnFloor, Backbeat, HalfTime, Breakbeat, Shuffle };
enum class LeadVoice { Saw, Square, Bell, EPiano, Whistle, Brass };
enum class BassVoice { Sub, Saw, Fm, Square };
enum class ChordVoice { Pad, EPiano, Organ, Stab, Arp };

// One row of content/songs.json: everything a song is composed from.
struct SongEntry {
    std::string name;    // ASCII identifier; the song's musicPath and the stem of its files
    std::string title;   // display title
    std::string artist;  // artist line
    double bpm = 120.0;
    int keyRoot = 0;     // pitch class of the tonic, 0 = C
    Mode mode = Mode::Major;
    Mood mood = Mood::Bright;
    DrumKit drums = DrumKit::Electronic;
    Groove groove = Groove::Backbeat;
    LeadVoice lead = LeadVoice::Saw;
    BassVoice bass = BassVoice::Sub;
    ChordVoice chords = ChordVoice::Pad;
    double swing = 0.0;  // delay of every odd sixteenth, as a fraction of a sixteenth (0 .. 0.5)
    int difficulty = 1;  // 1 .. 5; the guide song is composed at its own, lower density
    double lengthSeconds = 90.0;
    std::uint64_t seed = 1;
    bool guide = false;  // the first song a new player meets: short, slow and sparse
};

}  // namespace songgen
