#pragma once

#include <filesystem>
#include <string>

#include "tools/songgen/SongComposer.h"

namespace songgen {

// Writes one composed song under a content root:
//   Assets/_Resources/MusicClip/<name>.mp3   44.1 kHz stereo MP3 (VBR about 190 kbit/s, gapless info header)
//   Assets/_Resources/Level/<name>.asset     the choreography (JSON, "format": 1)
//   Assets/_Resources/Icon/<name>.png        the cover
// and, when a sidecar folder is given, <name>.json there: the PCM's frame count and hash and a
// few short excerpts, so that a test can check the decoded MP3 against what was encoded. Each
// file is written under a temporary name and renamed, so a failed run leaves no half file.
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

private:
    bool WriteAudio(const ComposedSong& song, const std::filesystem::path& path, std::string& error) const;
    bool WriteText(const std::string& text, const std::filesystem::path& path, std::string& error) const;
    bool WriteCover(const ComposedSong& song, const std::filesystem::path& path, std::string& error) const;
    std::string SidecarText(const ComposedSong& song) const;

    std::filesystem::path root_;
    std::filesystem::path sidecar_;
};

}  // namespace songgen
