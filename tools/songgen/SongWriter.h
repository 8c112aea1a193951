#pragma once

#include <filesystem>
#include <string>

#include "tools/songgen/SongComposer.h"

namespace songgen {

// Writes one composed song under a content root:
//   Assets/_Resources/MusicClip/<name>.mp3   44.1 kHz stereo MP3 (VBR about 190 kbit/s, gapless info header)
//   Assets/_Resources/Level/<name>.asset     the choreography (JSON, "format": 1)
//   Assets/_Resources/Icon/<name>.png        the cover
// and, when a sidecar folder is given, <name>.json there: the PCM's frame count, the gain it was
// encoded with (below 1 only when the MP3 would otherwise come too close to full scale), the hash
// of the encoded samples and a few short excerpts, so that a test can check the decoded MP3
// against what was encoded. Each file is written under a temporary name and renamed, so a failed
// run leaves no half file.
class SongWriter {
public:
    SongWriter(std::filesystem::path contentRoot, std::filesystem::path sidecarDir)
        : root_(std::move(contentRoot)), sidecar_(std::move(sidecarDir))
    {
    }

    bool Write(const ComposedSong& song, std::string& error) const;

    static std::string AudioAddress(const std::string& name);
    static std::string ChartAddress(const std::string& name);
    static std::string IconAddress(const std::string& name);
    // The choreography file's text: header fields, then one event per line.
    static std::string ChartText(const ComposedSong& song);
    // Frames handed to the encoder per write call; libsndfile's encoders fail on huge calls.
    static constexpr std::int64_t kChunkFrames = 65536;
    // Highest sample peak the decoded MP3 may have.
    static constexpr float kMaxDecodedPeakDb = -0.3f;

private:
    // Encodes song.audio times `gain` (set here: 1, or less when the decoded peak needs room).
    bool WriteAudio(const ComposedSong& song, const std::filesystem::path& path, float& gain, std::string& error) const;
    bool Encode(const ComposedSong& song, const std::filesystem::path& temp, float gain, std::string& error) const;
    bool DecodedPeakDb(const std::filesystem::path& path, float& peakDb, std::string& error) const;
    bool WriteText(const std::string& text, const std::filesystem::path& path, std::string& error) const;
    bool WriteCover(const ComposedSong& song, const std::filesystem::path& path, std::string& error) const;
    std::string SidecarText(const ComposedSong& song, float gain) const;

    std::filesystem::path root_;
    std::filesystem::path sidecar_;
};

}  // namespace songgen
