// What the preference store costs a frame. Baselines, measured in the same run:
//   BM_MapLookup        a lookup in a plain std::map of the same keys, for BM_GetInt;
//   BM_CommitNothing    the end of a frame that wrote nothing, for the BM_Commit* writes;
//   BM_CommitWrites/1   a frame that wrote one key, for BM_CommitWhileLocked.
// The file lives in a fresh folder under /tmp, so the figures include a real disk's writes.
// BM_CommitWhileLocked is a frame that writes while another program holds the store's lock: it
// must cost no more than a frame that writes (the write stays queued), never a wait for the lock.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "platform/engine/Log.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace {

constexpr int kKeys = 400;  // about what a player with every song touched has

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("MusicStarCrownCount_Song" + std::to_string(i));
  return keys;
}

// A store in a fresh folder, filled with kKeys ints; removed with its folder afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trilane-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "trilane-bench";
    engine::Log::SetEcho(false);
    prefs_ = std::make_unique<engine::PlayerPrefs>(folder_, [] { return engine::DateTime{}; });
    for (const std::string& key : Keys()) prefs_->SetInt(key, 3);
    prefs_->Commit();
  }
  ~BenchStore() {
    prefs_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    engine::Log::SetEcho(true);
  }
  engine::PlayerPrefs& prefs() { return *prefs_; }

 private:
  std::string folder_;
  std::unique_ptr<engine::PlayerPrefs> prefs_;
};

void BM_MapLookup(benchmark::State& state) {
  std::vector<std::string> keys = Keys();
  std::map<std::string, int, std::less<>> map;
  for (const std::string& key : keys) map[key] = 3;
  size_t i = 0;
  for (auto _ : state) {
    auto it = map.find(std::string_view(keys[i++ % keys.size()]));
    benchmark::DoNotOptimize(it->second);
  }
}
BENCHMARK(BM_MapLookup);

void BM_GetInt(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs().GetInt(keys[i++ % keys.size()], 0));
}
BENCHMARK(BM_GetInt);

void BM_CommitNothing(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs().CommitFrame());
}
BENCHMARK(BM_CommitNothing);

// A frame that changes range(0) keys and commits them.
void BM_CommitWrites(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int k = 0; k < state.range(0); ++k) store.prefs().SetInt(keys[k], frame);
    benchmark::DoNotOptimize(store.prefs().CommitFrame());
  }
}
BENCHMARK(BM_CommitWrites)->Arg(1)->Arg(20);

void BM_CommitWhileLocked(benchmark::State& state) {
  BenchStore store;
  sqlite3* other = nullptr;
  if (sqlite3_open(store.prefs().Path().c_str(), &other) != SQLITE_OK ||
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("could not take the store's lock");
    sqlite3_close(other);
    return;
  }
  const std::string key = Keys().front();
  int frame = 0;
  for (auto _ : state) {
    store.prefs().SetInt(key, ++frame);
    benchmark::DoNotOptimize(store.prefs().CommitFrame());
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_CommitWhileLocked);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_GetInt", "BM_MapLookup"},
                               {"BM_CommitWrites/1", "BM_CommitNothing"},
                               {"BM_CommitWrites/20", "BM_CommitNothing"},
                               {"BM_CommitWhileLocked", "BM_CommitWrites/1"}});
}
