/*
 * Runs the song preview through one request at a time. Play cancels the old request and asks for
 * the download size, StartLoad has the clip decoded, and Landed puts it into the looping source.
 * request_ owns the request while the callbacks keep weak pointers, so resetting request_ is
 * enough to silence whatever is still pending. held_ keeps the catalogue handle of the last clip
 * that landed, until another lands, Stop is called or the preview goes.
 */
#include "game/ui/common/SongPreview.h"

#include "game/data/AssetUtility.h"
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {
// Track_Resource_Update's states and the kind of asset a preview is.
constexpr int32_t kDownloadStarted = 1;
constexpr int32_t kLoadSucceeded = 2;
constexpr int32_t kLoadFailed = 3;
constexpr int32_t kPreviewClip = 3;

void ReleaseLoad(const catalog::OperationHandle& handle) {
  catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance();
  // A request cancelled before StartLoad still has an empty handle, which the IsValid test passes
  // over.
  if (assets && handle.IsValid()) assets->Release(handle);
}

float SoundVolume() {
  GameCacheData* cache = GameCacheData::Instance();
  // Without the game cache the preview plays at full volume.
  return cache ? static_cast<float>(cache->SoundSwitch()) : 1.0f;
}
}  // namespace

SongPreview::SongPreview() = default;

SongPreview::~SongPreview() {
  Cancel();
  ReleaseLoad(held_);
}

void SongPreview::Play(const std::string& musicPath, Ready onReady) {
  if (musicPath.empty()) {
    engine::Log::Error("SongPreview: asked to preview a song without a name; nothing changes");
    return;
  }
  // Comes after the empty-name check, so a refused call leaves a load under way alone.
  Cancel();
  catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance();
  if (!assets) {
    engine::Log::Errorf("SongPreview: no asset catalogue to load the preview of {0}", musicPath);
    return;
  }
  auto request = std::make_shared<Request>();
  request->owner = this;
  request->musicPath = musicPath;
  request->key = AssetUtility::GetMusicClipPath(musicPath);
  request->onReady = std::move(onReady);
  request_ = request;
  // Names the new song before it has loaded; Landed puts the old name back if the load fails.
  songId_ = musicPath;
  std::weak_ptr<Request> weak = request;
  assets->GetDownloadSizeAsync(request->key, [weak](std::uint64_t size) {
    std::shared_ptr<Request> live = weak.lock();
    if (!live) return;
    live->downloadSize = size;
    if (size > 0)
      AnalyticsUtility::Track_Resource_Update(kDownloadStarted, kPreviewClip, live->key, static_cast<int64_t>(size), nullptr);
    live->owner->StartLoad(live);
  });
}

void SongPreview::StartLoad(const std::shared_ptr<Request>& request) {
  catalog::AssetCatalog* assets = catalog::AssetCatalog::Instance();
  if (!assets) return;
  // Copied so that the decoder, which runs on a worker, does not touch the request. The clip is
  // made under this name, which AudioPlay later compares to recognise the same song.
  const std::string name = request->musicPath;
  catalog::Decoder<LoadedClip> decode = [name](const catalog::LoadedFile& file, std::string& error) {
    engine::AudioClip::DecodeResult result = engine::AudioClip::DecodeMemory(file.bytes, name);
    if (!result.ok()) {
      error = result.error;
      return std::shared_ptr<LoadedClip>();
    }
    return std::make_shared<LoadedClip>(LoadedClip{result.clip});
  };
  // Stored before the callback is attached, because Landed reads its result from request.load and
  // Cancel releases the load through it.
  request->load = assets->LoadAsync<LoadedClip>(request->key, std::move(decode));
  std::weak_ptr<Request> weak = request;
  request->load.OnCompleted([weak](const catalog::Handle<LoadedClip>&) {
    std::shared_ptr<Request> live = weak.lock();
    if (live) live->owner->Landed(*live);
  });
}

void SongPreview::Landed(Request& request) {
  // Keep the request (and its callback's state) alive until this returns.
  std::shared_ptr<Request> keep = request_;
  // Cleared before onReady runs, so IsLoading() is already false there. A Play from inside the
  // callback then finds no request to cancel; otherwise it would release the very handle that
  // held_ has just taken over.
  request_.reset();
  std::shared_ptr<LoadedClip> loaded = request.load.Result();
  const int64_t size = static_cast<int64_t>(request.downloadSize);
  if (request.load.Status() != catalog::LoadStatus::Succeeded || !loaded || !loaded->clip) {
    catalog::LoadError error = request.load.Error();
    if (size > 0) AnalyticsUtility::Track_Resource_Update(kLoadFailed, kPreviewClip, request.key, size, &error);
    engine::Log::Errorf("SongPreview: the preview of {0} did not load ({1}); {2}", request.musicPath,
                        error.message.empty() ? std::string("no clip") : error.message,
                        source_.clip() ? "the previous preview plays on" : "nothing plays");
    ReleaseLoad(request.load);
    // Goes back to the song the source still has, or to empty when it has none.
    songId_ = source_.clip() ? source_.clip()->name() : std::string();
    return;
  }
  if (size > 0) AnalyticsUtility::Track_Resource_Update(kLoadSucceeded, kPreviewClip, request.key, size, nullptr);
  // The old load is given up only now that the new one has succeeded. The source shares ownership
  // of its clip, so releasing the handle does not take the sound away.
  ReleaseLoad(held_);
  held_ = request.load;
  AudioPlay(loaded->clip);
  if (request.onReady) request.onReady();
}

void SongPreview::AudioPlay(std::shared_ptr<const engine::AudioClip> clip) {
  // Set before the early return, so tapping the same song again still picks up a changed sound
  // switch.
  source_.SetVolume(SoundVolume());
  // The same song, loaded again, keeps sounding where it is.
  if (source_.clip() && source_.clip()->name() == clip->name() && source_.isPlaying()) return;
  source_.SetClip(std::move(clip));
  source_.SetLoop(true);
  source_.Play();
}

void SongPreview::Stop() {
  Cancel();
  source_.Stop();
  source_.SetClip(nullptr);
  ReleaseLoad(held_);
  // Emptied so that neither the destructor nor the next landing releases the same handle twice.
  held_ = {};
  songId_.clear();
}

void SongPreview::Cancel() {
  if (!request_) return;
  ReleaseLoad(request_->load);
  request_.reset();
}

}  // namespace trilane
