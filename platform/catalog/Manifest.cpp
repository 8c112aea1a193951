/*
 * Checks manifest text from the outside in: JSON, object, name, version, then the address list. A
 * fault in one of these fails the whole parse, while a bad entry inside the list costs only that
 * entry.
 */
#include "platform/catalog/Manifest.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/catalog/AddressResolver.h"
#include "platform/engine/Log.h"

namespace catalog {

bool Manifest::Parse(std::string_view text, const std::string& source, Manifest& out, std::string& error) {
  // The last argument turns exceptions off, so bad text gives a discarded value, tested next.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = engine::Format("Catalog manifest {0} is not valid JSON", source);
    return false;
  }
  if (!root.is_object()) {
    error = engine::Format("Catalog manifest {0} is not a JSON object", source);
    return false;
  }
  auto name = root.find("catalog");
  if (name == root.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = engine::Format("Catalog manifest {0} has no \"catalog\" name", source);
    return false;
  }
  auto version = root.find("version");
  // True for 3, but not for -1, 3.0 or "3". A whole number too large for 64 bits is parsed as
  // floating point and so is refused too.
  if (version == root.end() || !version->is_number_unsigned()) {
    error = engine::Format("Catalog manifest {0} has no whole, non-negative \"version\"", source);
    return false;
  }
  // Filled apart from out, which stays unchanged when the parse fails.
  Manifest parsed;
  parsed.catalog = name->get<std::string>();
  parsed.version = version->get<std::uint64_t>();
  auto addresses = root.find("addresses");
  if (addresses != root.end()) {
    if (!addresses->is_array()) {
      error = engine::Format("Catalog manifest {0}: \"addresses\" is not a list", source);
      return false;
    }
    std::unordered_set<std::string> seen;
    for (const nlohmann::json& entry : *addresses) {
      if (!entry.is_string()) {
        engine::Log::Warningf("Catalog manifest {0}: skipped an address that is not text", source);
        continue;
      }
      std::string address = entry.get<std::string>();
      LoadError why;
      if (!AddressResolver::IsWellFormed(address, why)) {
        engine::Log::Warningf("Catalog manifest {0}: skipped: {1}", source, why.message);
        continue;
      }
      // The first listing keeps its place in the order; later ones are dropped.
      if (!seen.insert(address).second) {
        engine::Log::Warningf("Catalog manifest {0}: address \"{1}\" is listed twice", source, address);
        continue;
      }
      parsed.addresses.push_back(std::move(address));
    }
  }
  out = std::move(parsed);
  return true;
}

}  // namespace catalog
