#pragma once
// A catalog manifest: the JSON file "catalog.json" at the top of the installed content and of
// every song pack (format in docs/catalog-format.md):
//   { "catalog": "songs_extra", "version": 3, "addresses": ["Assets/_Resources/Level/A.asset"] }
// The version is a whole number; a pack whose version is greater than the installed one is an
// update. Addresses that are not well-formed (see AddressResolver) or are listed twice are dropped
// with a warning naming the manifest; the rest of the manifest still counts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

struct Manifest {
  static constexpr const char* kFileName = "catalog.json";

  std::string catalog;
  std::uint64_t version = 0;
  std::vector<std::string> addresses;

  // Parses manifest text; source names the file in messages. False with error set when the text
  // is not JSON, is not an object, or lacks a non-empty "catalog" text or a whole non-negative
  // "version"; a missing "addresses" is an empty list.
  static bool Parse(std::string_view text, const std::string& source, Manifest& out, std::string& error);
};

}  // namespace catalog
