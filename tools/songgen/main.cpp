/*
 * Command-line tool that composes the songs of a list and writes them out, several at a time. The
 * arguments choose the list, the output directories, the thread count and, if wanted, a subset of
 * songs. The chosen entries are copied into one job vector, sorted, and then left unchanged while
 * the workers share it. Each worker claims an index from an atomic counter, composes and writes
 * that song, then reports under a mutex. A failed song is recorded and the rest carry on; the
 * failures are printed after the workers have been joined and make the exit code 1.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/songgen/ChartBuilder.h"
#include "tools/songgen/SongComposer.h"
#include "tools/songgen/SongList.h"
#include "tools/songgen/SongWriter.h"

namespace {

struct Options {
    std::string songs;
    std::string out;
    // Optional: stays empty without --sidecar and is handed to SongWriter as it is.
    std::string sidecar;
    int threads = 0;  // 0: one per hardware thread
    // Empty means the whole list.
    std::vector<std::string> only;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: songgen --songs FILE --out CONTENT_DIR [--sidecar DIR] [--threads N] [--only NAME]...\n"
                 "  Composes every song of the list (or only the named ones) into CONTENT_DIR/Assets/_Resources.\n"
                 "  --threads 0 (the default) uses one thread per hardware thread.\n");
}

// One pass from left to right: a repeated option overwrites its earlier value, while --only
// accumulates. On false, `error` is set and `o` may be partly filled.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own `i`, so a value is not parsed again as an option. It is taken
        // whatever it looks like: "--out --threads 4" sets out to "--threads" and then rejects "4"
        // as unknown.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--songs") { if (!value(o.songs)) return false; }
        else if (arg == "--out") { if (!value(o.out)) return false; }
        else if (arg == "--sidecar") { if (!value(o.sidecar)) return false; }
        else if (arg == "--only") { if (!value(v)) return false; o.only.push_back(v); }
        else if (arg == "--threads") {
            if (!value(v)) return false;
            try {
                std::size_t used = 0;
                o.threads = std::stoi(v, &used);
                // stoi stops at the first character that is not a digit: "4x" yields 4 with used 1
                // against a size of 2. Throwing here shares the catch with text or overflow that
                // stoi itself rejects.
                if (used != v.size() || o.threads < 0) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                error = "--threads needs a whole number >= 0, not \"" + v + "\"";
                return false;
            }
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    if (o.songs.empty() || o.out.empty()) {
        error = "--songs and --out are required";
        return false;
    }
    return true;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv)
{
    using namespace songgen;
    Options options;
    std::string error;
    if (!ParseArgs(argc, argv, options, error)) {
        std::fprintf(stderr, "songgen: %s\n", error.c_str());
        Usage();
        // 2 marks a bad command line; later failures return 1.
        return 2;
    }
    SongList list;
    if (!list.Load(options.songs, error)) {
        std::fprintf(stderr, "songgen: error: %s\n", error.c_str());
        return 1;
    }
    std::vector<SongEntry> jobs;
    for (const std::string& name : options.only) {
        const SongEntry* s = list.Find(name);
        if (!s) {
            std::fprintf(stderr, "songgen: error: no song named \"%s\" in %s\n", name.c_str(), options.songs.c_str());
            return 1;
        }
        jobs.push_back(*s);
    }
    if (options.only.empty()) jobs = list.Songs();
    // Longest first, so that the last song to start is a short one.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const SongEntry& a, const SongEntry& b) { return a.lengthSeconds > b.lengthSeconds; });

    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // No more threads than songs: 8 hardware threads and 3 songs give 3.
    const unsigned threads = std::clamp<unsigned>(options.threads > 0 ? static_cast<unsigned>(options.threads) : hardware,
                                                  1u, static_cast<unsigned>(jobs.size()));
    const auto started = std::chrono::steady_clock::now();
    const SongWriter writer(options.out, options.sidecar);
    std::atomic<std::size_t> next{0};
    std::mutex report;
    std::vector<std::string> failures;
    auto work = [&] {
        // The atomic increment hands each index to one worker. Every worker stops on its first
        // index past the end, so 10 jobs and 4 threads leave `next` at 14.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const SongEntry& entry = jobs[i];
            const auto t0 = std::chrono::steady_clock::now();
            std::string why;
            bool ok = false;
            double seconds = 0.0, density = 0.0;
            std::size_t notes = 0;
            MasteringReport m;
            // An exception leaving a thread's function would end the whole process, so it becomes
            // this song's failure text instead.
            try {
                const ComposedSong song = SongComposer().Compose(entry);
                ok = writer.Write(song, why);
                seconds = static_cast<double>(song.audio.Frames()) / song.score.timing.SampleRate();
                for (const ChartEvent& e : song.chart.events)
                    if ((e.code == 1 || e.code == 8) || ((e.code == 16 || e.code == 32) && e.end > e.start)) ++notes;
                density = static_cast<double>(notes) / seconds;
                m = song.mastering;
            } catch (const std::exception& e) {
                why = e.what();
            }
            // Taken only after the slow work, so songs compose in parallel. It guards `failures`
            // and keeps report lines in one piece.
            const std::lock_guard<std::mutex> lock(report);
            if (!ok) {
                failures.push_back(entry.name + ": " + why);
                continue;
            }
            std::printf("songgen: %-16s %6.1f s %5.1f BPM  %4zu notes (%.2f/s)  peak %.2f dBFS  loud RMS %.1f dBFS  "
                        "limiter %.1f dB  %.1f s\n",
                        entry.name.c_str(), seconds, entry.bpm, notes, density, m.peakDb, m.loudRmsDb, m.maxReductionDb,
                        Seconds(std::chrono::steady_clock::now() - t0));
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> pool;
    // The main thread is a worker too: 4 threads start 3 here, and 1 starts none.
    for (unsigned t = 0; t + 1 < threads; ++t) pool.emplace_back(work);
    work();
    // Must come before `failures` is read without the lock, and before the locals that `work`
    // captures by reference go away.
    for (std::thread& t : pool) t.join();

    for (const std::string& f : failures) std::fprintf(stderr, "songgen: error: %s\n", f.c_str());
    // Each job adds at most one failure, so the difference is the number of songs written.
    std::printf("songgen: %zu songs in %.1f s with %u threads\n", jobs.size() - failures.size(),
                Seconds(std::chrono::steady_clock::now() - started), threads);
    return failures.empty() ? 0 : 1;
}
