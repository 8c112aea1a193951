#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "platform/engine/MemoryRelease.h"

int main(int argc, char** argv) {
  engine::MemoryRelease::MapLargeBuffers();
  std::vector<std::string> args(argv + 1, argv + argc);
  trilane::AppOptions options;
  std::string error;
  if (!trilane::ParseAppOptions(args, options, error)) {
    std::fprintf(stderr, "trilane: %s\n%s", error.c_str(), trilane::AppUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(trilane::AppUsage(), stdout);
    return 0;
  }
  // A path that cannot be used is refused like a bad flag, before the data folder is touched.
  if (!trilane::CheckAppPaths(options, error)) {
    std::fprintf(stderr, "trilane: %s\n", error.c_str());
    return 2;
  }
  return trilane::App(std::move(options)).Run();
}
