#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace songgen {

// Two channels of float samples at the song's rate, frames indexed from the clip's start.
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(std::int64_t frames)
        : left(static_cast<std::size_t>(frames), 0.0f), right(static_cast<std::size_t>(frames), 0.0f)
    {
    }
    std::int64_t Frames() const { return static_cast<std::int64_t>(left.size()); }
    void Clear()
    {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
    }
};

}  // namespace songgen
