#pragma once
// How the simulated ad network answers load requests (--ads fill|nofill|fail): every request is
// filled, every request finds no advert, or every request fails as on a broken connection.
#include <string_view>

namespace ads {

enum class FillMode { Fill, NoFill, Fail };

// "fill", "nofill", "fail"; false for anything else (out is left as it was).
bool ParseFillMode(std::string_view text, FillMode& out);
const char* FillModeName(FillMode mode);

}  // namespace ads
