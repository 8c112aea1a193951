#pragma once
// SongPreview: the looping preview of a song that the song list plays while the player browses.
// It owns the audio source the preview sounds through (the one the sound-wave display follows).
//
// Play(musicPath) loads the song's clip through the asset catalogue: the file is read and the
// clip made on the catalogue's workers (a song is streamed, so making it decodes only its ends),
// and handed over in a later frame, so a tap never stalls the frame it lands in. When it lands,
// the clip loops from its start at the sound switch's volume (GameCacheData::SoundSwitch()). A
// song already sounding keeps playing where it is: a second tap on it restarts nothing. A newer
// Play cancels a load still under way; a load that fails is logged, reported when a download was
// involved, and leaves whatever was playing (or silence) as it was. Stop() clears the clip and
// cancels any load.
//
// Lifetime: callbacks reach the preview only through the request they belong to, which the
// preview owns; a preview that goes (or starts another load) leaves nothing for a late callback
// to touch. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/catalog/Handle.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

namespace trilane {

class SongPreview {
 public:
  // Called once the clip of the song asked for has landed (played, or already playing), not on
  // failure: the row that was tapped hides its loading indicator then.
  using Ready = std::function<void()>;

  SongPreview();
  ~SongPreview();
  SongPreview(const SongPreview&) = delete;
  SongPreview& operator=(const SongPreview&) = delete;

  // Previews the song whose musicPath this is; an empty name is refused with a log line.
  void Play(const std::string& musicPath, Ready onReady);
  void Stop();

  engine::AudioSource& source() { return source_; }
  // The song being loaded, or else the one playing; empty when none.
  const std::string& songId() const { return songId_; }
  bool IsLoading() const { return request_ != nullptr; }
  // What the preview plays; null when nothing is loaded.
  const std::shared_ptr<const engine::AudioClip>& clip() const { return source_.clip(); }

 private:
  struct LoadedClip {
    std::shared_ptr<const engine::AudioClip> clip;
  };
  struct Request {
    SongPreview* owner = nullptr;
    std::string musicPath;
    std::string key;
    std::uint64_t downloadSize = 0;
    Ready onReady;
    catalog::Handle<LoadedClip> load;
  };

  void StartLoad(const std::shared_ptr<Request>& request);
  void Landed(Request& request);
  void AudioPlay(std::shared_ptr<const engine::AudioClip> clip);
  void Cancel();

  engine::AudioSource source_;
  std::string songId_;
  std::shared_ptr<Request> request_;      // the load under way
  catalog::Handle<LoadedClip> held_;      // the finished load of the clip now held
};

}  // namespace trilane
