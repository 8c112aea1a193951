#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/songgen/SongEntry.h"

namespace songgen {

// The list of demo songs (content/songs.json). Loading checks every field and refuses the whole
// list on the first fault, with a message that names the song and the field.
class SongList {
public:
    bool Load(const std::filesystem::path& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);

    const std::vector<SongEntry>& Songs() const { return songs_; }
    const SongEntry* Find(const std::string& name) const;
    const SongEntry* Guide() const;

    static const char* ModeName(Mode mode);
    static const char* MoodName(Mood mood);

private:
    std::vector<SongEntry> songs_;
};

}  // namespace songgen
