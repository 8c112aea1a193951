/*
 * Exercises asset loading against real files in a test folder: text, binary, PNG and
 * custom-decoded loads, their errors, releases, callbacks and shutdown. A load call returns a
 * handle at once, and the tests then drive Pump on the test thread, which is where status,
 * progress, results and callbacks are expected to change. The fixture writes the sample assets and
 * gathers log lines above Info level, so a test can check for a warning as well as for a handle's
 * state. A catalogue has to be initialised before its loads can succeed.
 */
#include <atomic>
#include <future>
#include <thread>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "tests/platform/catalog/CatalogTestFolder.h"

namespace catalog::test {
namespace {

// The lambda captures nothing so that it converts to the plain function pointer stb wants; the
// string travels through the context pointer instead. It appends, so output arriving in several
// chunks still joins up. The last argument is the row stride in bytes: a width of 2 gives 2 * 4 =
// 8.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::string png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
      &png, width, height, 4, rgba.data(), width * 4);
  return png;
}

// Gives the tests small known assets, one of them a file with a .png name that is not a picture,
// and records warnings for counting.
class LoadTest : public CatalogTestFolder {
 protected:
  void SetUp() override {
    CatalogTestFolder::SetUp();
    Write(content / "Assets/_Data/Json/bd_const.json", "{\"IntHP\": 5}\n");
    // The length is given explicitly because the data starts with a zero byte, which would end a
    // plain C string and leave the file empty.
    Write(content / "Assets/_Resources/Level/Bin.asset", std::string("\x00\x01\xff\x7f", 4));
    Write(content / "Assets/_Resources/Icon/Song.png", EncodePng(2, 3, pixels));
    Write(content / "Assets/_Resources/Icon/Broken.png", "not a png at all");
    // The listener captures this, so it must be removed before the fixture goes away; TearDown
    // does that first, using the id kept here.
    logId = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level != engine::LogLevel::Info) warnings.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(logId);
    CatalogTestFolder::TearDown();
  }

  // Counts matching lines, not matches within a line, and covers the whole test so far.
  size_t WarningsContaining(const std::string& text) const {
    return static_cast<size_t>(std::count_if(warnings.begin(), warnings.end(),
                                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }

  // Six distinct pixels, top row first.
  const std::vector<std::uint8_t> pixels = {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,
                                            9, 8, 7, 128,    1, 2, 3, 4,      200, 100, 50, 0};
  int logId = 0;
  std::vector<std::string> warnings;
};

// Proves that finished background work stays invisible until Pump, and that callbacks then run on
// the pumping thread.
TEST_F(LoadTest, TextBinaryAndPictureCompleteOnlyInPumpOnTheMainThread) {
  AssetCatalog& catalog = MakeInitialized();
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> completedOn;
  auto expectMain = [&](const std::string& name) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    completedOn.push_back(name);
  };

  // The callbacks are attached before the first Pump, so they can record the completion order from
  // the start.
  Handle<std::string> text = catalog.LoadTextAsync("Assets/_Data/Json/bd_const.json");
  Handle<std::vector<std::uint8_t>> binary = catalog.LoadBinaryAsync("Assets/_Resources/Level/Bin.asset");
  Handle<Picture> picture = catalog.LoadPictureAsync("Assets/_Resources/Icon/Song.png");
  text.OnCompleted([&](const Handle<std::string>&) { expectMain("text"); });
  binary.OnCompleted([&](const Handle<std::vector<std::uint8_t>>&) { expectMain("binary"); });
  picture.OnCompleted([&](const Handle<Picture>&) { expectMain("picture"); });

  // A marker load queued behind the three on a two-thread pool: once its decoder has run, the
  // workers have finished the others' reads too, yet nothing may show until Pump.
  std::promise<void> workersDone;
  Handle<int> marker = catalog.LoadAsync<int>("Assets/_Data/Json/bd_const.json",
                                              [&](const LoadedFile&, std::string&) {
                                                // May run once only: a second set_value on the same
                                                // promise would throw.
                                                workersDone.set_value();
                                                return std::make_shared<int>(1);
                                              });
  // The main thread blocks here without pumping, so the wait can end only if the decoder runs
  // without Pump's help. Were decoding done inside Pump, the test would hang.
  workersDone.get_future().wait();
  // The handles have different result types, so they are looped over through their common base.
  for (const OperationHandle* h : std::vector<const OperationHandle*>{&text, &binary, &picture, &marker}) {
    EXPECT_EQ(h->Status(), LoadStatus::Loading);
    EXPECT_EQ(h->PercentComplete(), 0.0f);
  }
  EXPECT_TRUE(completedOn.empty());
  EXPECT_EQ(text.Result(), nullptr);

  catalog.Pump();
  // The marker has no callback, so three names are expected, in the order the loads were
  // requested.
  EXPECT_EQ(completedOn, (std::vector<std::string>{"text", "binary", "picture"}));
  ASSERT_EQ(text.Status(), LoadStatus::Succeeded);
  EXPECT_EQ(*text.Result(), "{\"IntHP\": 5}\n");
  EXPECT_EQ(*binary.Result(), (std::vector<std::uint8_t>{0x00, 0x01, 0xff, 0x7f}));
  ASSERT_EQ(picture.Status(), LoadStatus::Succeeded) << picture.Error().message;
  EXPECT_EQ(picture.Result()->width, 2);
  EXPECT_EQ(picture.Result()->height, 3);
  // Comparing raw bytes also checks row order and alpha handling: the pixel 200, 100, 50 with
  // alpha 0 must keep its colour, so nothing may be flipped or premultiplied.
  EXPECT_EQ(picture.Result()->rgba, pixels);
  EXPECT_EQ(text.PercentComplete(), 1.0f);
}

TEST_F(LoadTest, ProgressRisesOverFramesByFileSize) {
  Write(content / "Assets/_Resources/MusicClip/Long.mp3", std::string(25, 'x'));
  // With a limit of 10, a 25-byte file takes three frames: 10, 10 and the remaining 5. Progress
  // counts frames rather than bytes, hence 1/3 after the first Pump and not 10/25.
  AssetCatalog& catalog = MakeWith(10, 1);
  PumpUntilDone(catalog.InitializeAsync(nullptr));
  Handle<std::vector<std::uint8_t>> handle = catalog.LoadBinaryAsync("Assets/_Resources/MusicClip/Long.mp3");
  std::vector<float> seen;
  for (int frame = 0; frame < 3; ++frame) {
    catalog.Pump();
    seen.push_back(handle.PercentComplete());
    // Status stays Loading for frames 0 and 1 and turns to Succeeded on the same Pump that brings
    // progress to 1.
    EXPECT_EQ(handle.Status(), frame < 2 ? LoadStatus::Loading : LoadStatus::Succeeded);
  }
  EXPECT_FLOAT_EQ(seen[0], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(seen[1], 2.0f / 3.0f);
  EXPECT_EQ(seen[2], 1.0f);
  EXPECT_EQ(handle.Result()->size(), 25u);
}

// A failed load runs both kinds of callback, the failure one first, so completion means finished
// rather than succeeded.
TEST_F(LoadTest, MissingAssetFailsThroughTheFailureCallbackNamingTheAddress) {
  AssetCatalog& catalog = MakeInitialized();
  const std::string address = "Assets/_Resources/Level/Nothing.asset";
  Handle<std::string> handle = catalog.LoadTextAsync(address);
  std::vector<std::string> order;
  LoadError failure;
  handle.OnFailed([&](const LoadError& error) {
    failure = error;
    order.push_back("failed");
  });
  handle.OnCompleted([&](const Handle<std::string>& done) {
    EXPECT_EQ(done.Status(), LoadStatus::Failed);
    order.push_back("completed");
  });
  // The failure must not be reported from inside the load call or while callbacks are being
  // attached; it waits for Pump.
  EXPECT_TRUE(order.empty());
  catalog.Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"failed", "completed"}));
  EXPECT_EQ(failure.code, ErrorCode::NotFound);
  EXPECT_EQ(failure.address, address);
  EXPECT_NE(failure.message.find(address), std::string::npos) << failure.message;
  EXPECT_EQ(handle.Result(), nullptr);
  // The address is logged exactly once, although the error reaches two callbacks.
  EXPECT_EQ(WarningsContaining(address), 1u);
}

TEST_F(LoadTest, LoadBeforeInitialisationFails) {
  // Make, unlike MakeInitialized, leaves the catalogue uninitialised. The load still returns a
  // usable handle, and the error arrives through Pump.
  AssetCatalog& catalog = Make();
  Handle<std::string> handle = catalog.LoadTextAsync("Assets/_Data/Json/bd_const.json");
  catalog.Pump();
  EXPECT_EQ(handle.Status(), LoadStatus::Failed);
  EXPECT_EQ(handle.Error().code, ErrorCode::NotInitialized);
}

// Four ways to get no decoded object must end in the same error code: a null result with a reason,
// an exception, bytes that are no picture, and a default-constructed decoder.
TEST_F(LoadTest, DecoderFailuresReportDecodeFailedWithTheReason) {
  AssetCatalog& catalog = MakeInitialized();
  Handle<int> refused = catalog.LoadAsync<int>("Assets/_Data/Json/bd_const.json", [](const LoadedFile&, std::string& error) {
    error = "bad choreography header";
    return std::shared_ptr<int>();
  });
  Handle<int> throwing = catalog.LoadAsync<int>("Assets/_Data/Json/bd_const.json",
                                                [](const LoadedFile&, std::string&) -> std::shared_ptr<int> {
                                                  // The exception has to be caught around the decoder
                                                  // and turned into an error; one that escapes a
                                                  // thread's function ends the process.
                                                  throw std::runtime_error("decoder blew up");
                                                });
  Handle<Picture> notPicture = catalog.LoadPictureAsync("Assets/_Resources/Icon/Broken.png");
  Handle<int> noDecoder = catalog.LoadAsync<int>("Assets/_Data/Json/bd_const.json", Decoder<int>());
  int failures = 0;
  for (const OperationHandle* h : std::vector<const OperationHandle*>{&refused, &throwing, &notPicture, &noDecoder}) {
    // Failure callbacks take no typed handle, so they can be attached through the base pointer.
    h->OnFailed([&](const LoadError&) { ++failures; });
  }
  catalog.Pump();
  EXPECT_EQ(failures, 4);
  EXPECT_EQ(refused.Error().code, ErrorCode::DecodeFailed);
  EXPECT_NE(refused.Error().message.find("bad choreography header"), std::string::npos);
  EXPECT_NE(refused.Error().message.find("Assets/_Data/Json/bd_const.json"), std::string::npos);
  EXPECT_EQ(throwing.Error().code, ErrorCode::DecodeFailed);
  EXPECT_NE(throwing.Error().message.find("decoder blew up"), std::string::npos);
  EXPECT_NE(throwing.Error().message.find("Assets/_Data/Json/bd_const.json"), std::string::npos);
  EXPECT_EQ(throwing.Error().address, "Assets/_Data/Json/bd_const.json");
  EXPECT_EQ(notPicture.Error().code, ErrorCode::DecodeFailed);
  EXPECT_EQ(noDecoder.Error().code, ErrorCode::DecodeFailed);
}

// A decoder may read further assets through the file it is given, but under the same address rules
// as a normal load.
TEST_F(LoadTest, DecoderCanReadAnAddressItNames) {
  AssetCatalog& catalog = MakeInitialized();
  Handle<std::string> handle = catalog.LoadAsync<std::string>(
      "Assets/_Data/Json/bd_const.json", [](const LoadedFile& file, std::string& error) -> std::shared_ptr<std::string> {
        std::vector<std::uint8_t> other;
        LoadError why;
        if (!file.readAddress("Assets/_Resources/Level/Bin.asset", other, why)) {
          error = why.message;
          return nullptr;
        }
        // Taken before the next call, which is handed the same buffer.
        size_t otherSize = other.size();
        // Two outcomes count as wrong here: the read succeeding, or failing with a code other than
        // InvalidAddress.
        if (file.readAddress("../secret", other, why) || why.code != ErrorCode::InvalidAddress) {
          error = "escaped the root";
          return nullptr;
        }
        return std::make_shared<std::string>(std::to_string(file.bytes.size()) + "+" + std::to_string(otherSize));
      });
  PumpUntilDone(handle);
  ASSERT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.Error().message;
  // The JSON line is 13 bytes including its newline, and the binary asset has 4.
  EXPECT_EQ(*handle.Result(), "13+4");
}

TEST_F(LoadTest, ReleaseTwiceOrInvalidIsLoggedAndReleaseInFlightSilencesCallbacks) {
  AssetCatalog& catalog = MakeInitialized();
  Handle<std::string> done = catalog.LoadTextAsync("Assets/_Data/Json/bd_const.json");
  PumpUntilDone(done);
  std::shared_ptr<std::string> kept = done.Result();
  // Both handles refer to one operation, so releasing through done also empties copy, while only
  // done itself becomes invalid.
  Handle<std::string> copy = done;
  catalog.Release(done);
  EXPECT_FALSE(done.IsValid());
  EXPECT_EQ(copy.Result(), nullptr);
  EXPECT_EQ(*kept, "{\"IntHP\": 5}\n");  // the caller's own reference survives
  catalog.Release(copy);
  catalog.Release(done);
  catalog.Release(Handle<std::string>());
  // The two come from copy and from the second release of done: a handle that was once issued is
  // still told apart from a default-constructed one, which gives the "never issued" line.
  EXPECT_EQ(WarningsContaining("released twice"), 2u);
  EXPECT_EQ(WarningsContaining("never issued"), 1u);

  // A download-size answer is forgotten by the catalogue on its own; releasing it is still fine.
  Handle<std::uint64_t> size = catalog.GetDownloadSizeAsync("Assets/_Data/Json/bd_const.json", nullptr);
  PumpUntilDone(size);
  EXPECT_EQ(*size.Result(), 0u);
  // Earlier steps have already logged warnings, so the check is that the total does not grow.
  const size_t warningsBefore = warnings.size();
  catalog.Release(size);
  EXPECT_EQ(warnings.size(), warningsBefore);

  int calls = 0;
  Handle<Picture> inFlight = catalog.LoadPictureAsync("Assets/_Resources/Icon/Song.png");
  inFlight.OnCompleted([&](const Handle<Picture>&) { ++calls; });
  // Released before any Pump, so the callback must stay silent even though the load had already
  // started; several frames give a late completion the chance to show up.
  catalog.Release(inFlight);
  for (int frame = 0; frame < 3; ++frame) catalog.Pump();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(catalog.PendingCount(), 0u);

  // A callback may release its own handle and others, and start a new load.
  Handle<std::string> first = catalog.LoadTextAsync("Assets/_Data/Json/bd_const.json");
  Handle<std::string> second = catalog.LoadTextAsync("Assets/_Data/Json/bd_const.json");
  Handle<std::string> third;
  // Runs in the middle of Pump. Releasing second here must cancel its callback even if its load is
  // ready in the same Pump, and third must wait for a later Pump, so Pump has to cope with its
  // operations changing while it runs.
  first.OnCompleted([&](const Handle<std::string>& h) {
    catalog.Release(h);
    catalog.Release(second);
    third = catalog.LoadTextAsync("Assets/_Data/Json/bd_const.json");
    catalog.Pump();  // refused: not re-entrant
  });
  second.OnCompleted([&](const Handle<std::string>&) { ++calls; });
  catalog.Pump();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(third.Status(), LoadStatus::Loading);
  EXPECT_EQ(WarningsContaining("inside a catalogue callback"), 1u);
  catalog.Pump();
  EXPECT_EQ(third.Status(), LoadStatus::Succeeded);
}

TEST_F(LoadTest, CallbackAddedAfterCompletionRunsOnTheNextPump) {
  AssetCatalog& catalog = MakeInitialized();
  Handle<std::string> handle = catalog.LoadTextAsync("Assets/_Data/Json/bd_const.json");
  PumpUntilDone(handle);
  int calls = 0;
  // Packs two checks into one number: 1 means one call with a result, 2 means two calls, and 100
  // means a call without a result. The second Pump below shows that the callback does not repeat.
  handle.OnCompleted([&](const Handle<std::string>& h) { calls += h.Result() ? 1 : 100; });
  EXPECT_EQ(calls, 0);
  catalog.Pump();
  catalog.Pump();
  EXPECT_EQ(calls, 1);
}

// Uses the fixture's pointer directly because the test destroys the catalogue itself. The first
// load holds the worker inside its decoder, so the second is still waiting behind it.
TEST_F(LoadTest, DestroyingWithLoadsInFlightJoinsAndRunsNoCallback) {
  MakeWith(1u << 20, 1);
  PumpUntilDone(catalogue->InitializeAsync(nullptr));
  std::promise<void> started;
  std::atomic<bool> go{false};
  int calls = 0;
  Handle<int> blocked = catalogue->LoadAsync<int>("Assets/_Data/Json/bd_const.json", [&](const LoadedFile&, std::string&) {
    started.set_value();
    while (!go.load()) std::this_thread::yield();
    return std::make_shared<int>(1);
  });
  Handle<std::string> queued = catalogue->LoadTextAsync("Assets/_Data/Json/bd_const.json");
  blocked.OnCompleted([&](const Handle<int>&) { ++calls; });
  queued.OnCompleted([&](const Handle<std::string>&) { ++calls; });
  // Makes sure the decoder is really running before destruction starts; otherwise the join would
  // not be tested.
  started.get_future().wait();
  // Let the worker go while the destructor is (most likely) already waiting for it.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    go.store(true);
  });
  // Must return only after the worker has left the decoder, which uses started and go by reference
  // from this stack frame. The gate is opened from another thread because this one is blocked
  // here.
  catalogue.reset();
  opener.join();
  EXPECT_EQ(calls, 0);
  // Handles outlive the catalogue and keep the last state they had; destruction does not turn them
  // into failures.
  EXPECT_EQ(blocked.Status(), LoadStatus::Loading);
  EXPECT_EQ(queued.Result(), nullptr);
}

}  // namespace
}  // namespace catalog::test
