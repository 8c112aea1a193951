/*
 * Runs the stages that turn one entry into a finished song. The score comes first because audio
 * and chart are built from it; the cover needs only the entry. Mastering then follows rendering,
 * working on the rendered audio.
 */
#include "tools/songgen/SongComposer.h"

#include <cstring>

#include "tools/songgen/Arranger.h"
#include "tools/songgen/ChartBuilder.h"
#include "tools/songgen/CoverArt.h"
#include "tools/songgen/Mixer.h"

namespace songgen {

ComposedSong SongComposer::Compose(const SongEntry& entry) const
{
    ComposedSong song;
    song.score = Arranger().Arrange(entry);
    song.audio = Mixer().Render(song.score);
    song.mastering = Mastering(song.score.timing.SampleRate(), TargetRmsDb(entry.mood), kCeilingDb).Process(song.audio);
    song.chart = ChartBuilder().Build(song.score);
    song.cover = CoverArt().Render(entry);
    return song;
}

float SongComposer::TargetRmsDb(Mood mood)
{
    switch (mood) {
    case Mood::Chill:
    case Mood::Dreamy:
    case Mood::Melancholic: return -15.5f;
    default: return -14.0f;
    }
}

std::uint64_t SongComposer::PcmHash(const StereoBuffer& audio, float gain)
{
    std::uint64_t h = 0xCBF29CE484222325ULL;
    auto mix = [&h](float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 4; ++k) {
            // Bytes are taken by shifting, lowest first, so the hash does not depend on the
            // machine's byte order. Hashing bits means that 0.0 and -0.0 count as different.
            h ^= (bits >> (8 * k)) & 0xFFu;
            h *= 0x100000001B3ULL;
        }
    };
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        mix(audio.left[i] * gain);
        mix(audio.right[i] * gain);
    }
    return h;
}

}  // namespace songgen
