#pragma once
// What a decoder gets: the bytes of the file behind an address, read on a worker thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/LoadError.h"

namespace catalog {

struct LoadedFile {
  std::string address;             // as asked for
  std::string path;                // the file it was read from (for messages)
  std::string catalog;             // the catalog that served it
  std::vector<std::uint8_t> bytes; // the whole file

  // Reads another address of the same catalogue state, for assets that name others (a
  // choreography naming its audio clip). Safe to call from the decoder on its worker thread;
  // the same address rules and size limits (AssetLimits) apply. False with error set when the
  // address cannot be served (TooLarge for a file over its limit).
  std::function<bool(const std::string& address, std::vector<std::uint8_t>& bytes, LoadError& error)> readAddress;
};

// A decoder turns the file into the asset on a worker thread. It returns null and sets error (a
// reason, without the address: the catalogue adds it) when the bytes are not what it expects.
// It must not touch main-thread state.
template <typename T>
using Decoder = std::function<std::shared_ptr<T>(const LoadedFile& file, std::string& error)>;

}  // namespace catalog
