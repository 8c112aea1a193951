// The chart of the current song (built by ChartBuilder) and the theme schedule with its speed ramp.
#include <algorithm>
#include <cmath>

#include "game/data/GameCacheData.h"
#include "game/play/ChartBuilder.h"
#include "game/play/LaneController.h"
#include "game/play/RhythmGameController.h"
#include "game/themes/GameThemeController.h"
#include "game/themes/ThemeTransitionItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace trilane {

// Matches by name: the current song's path is compared with the name of each loaded chart. Null
// when there is no current song or its chart is not loaded, so callers must check.
std::shared_ptr<const choreo::Choreography> RhythmGameController::GetChart() const {
  const datatable_level* row = CurrentMusicInfo();
  if (!row) return nullptr;
  for (const auto& c : choreographer->GetLoadedChoreographies())
    if (c && c->GetName() == row->musicPath) return c;
  return nullptr;
}

// Rebuilds the chart from scratch on every call. The steps depend on their order: the song is
// loaded before the clip's length is asked for, and the schedule is emptied before marks are
// appended to it.
void RhythmGameController::InitializeEvents() {
  if (playingChart) prevChart = playingChart;
  playingChart = GetChart();
  if (!playingChart) {
    // Notes and theme schedule are emptied here too, so nothing of the song before stays behind to
    // be spawned.
    engine::Log::Errorf("RhythmGameController: no loaded chart for {0}; nothing to play",
                        CurrentMusicInfo() ? CurrentMusicInfo()->musicPath : std::string("(no song)"));
    ResetHappyTime();
    allNewEvents.clear();
    changeThemeNumber = 0;
    endsWithAudio = false;
    return;
  }
  musicPlayer->LoadSong(playingChart, 0, false);
  if (prevChart) choreographer->LoadChoreography(prevChart);

  const choreo::ChoreographyTrack* track = playingChart->GetTrackAtIndex(0);
  ResetHappyTime();
  allNewEvents.clear();
  changeThemeNumber = 0;
  if (!track) {
    engine::Log::Errorf("RhythmGameController: chart {0} has no track", playingChart->GetName());
    return;
  }
  choreographer->RegisterForEvents(track->GetEventID(), this,
                                   [this](const choreo::ChoreoEvent& evt) { OnMusicEvent(evt); });
  // An expired weak pointer locks to null, which never equals the chart in hand, so a chart that
  // was freed and loaded again is read anew.
  if (readChart_.lock() != playingChart) {
    readMarks_ = ChartBuilder::Read(track->GetAllEvents());
    readChart_ = playingChart;
  }
  const ChartBuilder::Marks& marks = readMarks_;
  if (marks.endSample) endSample = *marks.endSample;
  for (const ChartBuilder::ThemeMark& mark : marks.schedule) SetChangeTheme(mark.sample, mark.isEnd);
  changeThemeNumber = marks.themeChanges;
  // A copy, because the next steps drop and place notes; the marks as read must stay whole for the
  // next rebuild.
  allNewEvents.assign(marks.notes.begin(), marks.notes.end());
  // Runs before the placement, so that notes past the audio's end are gone before lanes are given
  // out.
  EndWithTheAudio(marks.endSample.has_value());
  // Placed into the last build's storage: a restart of a long song allocates nothing.
  ChartBuilder::PlaceOnLanes(allNewEvents, engine::Engine::Instance()->random(), placedScratch_);
  allNewEvents.swap(placedScratch_);
  if (!noteLanes.empty() && noteLanes[0]) noteLanes[0]->ResetGroup();
}

namespace {
// Samples as seconds for a log line, to the hundredth.
double Seconds(int samples, int rate) { return rate > 0 ? std::round(samples * 100.0 / rate) / 100 : 0.0; }
std::string NotesText(size_t n) { return engine::Format(n == 1 ? "{0} note" : "{0} notes", n); }
}  // namespace

void RhythmGameController::EndWithTheAudio(bool hasEndMark) {
  const int clipEnd = musicPlayer->GetLengthSamples();
  // Without an end mark, endSample still holds an older value, so an empty optional is passed in
  // its place.
  endsWithAudio = ChartBuilder::EndsWithAudio(hasEndMark ? std::optional<int>(endSample) : std::nullopt, clipEnd);
  if (!endsWithAudio) return;
  const std::string dropped = NotesText(ChartBuilder::DropPast(allNewEvents, clipEnd));
  const int rate = playingChart->GetSampleRate();
  // For example, at 44100 samples per second an end mark at 4410000 and a clip end at 4321800 log
  // as 2 s short, ending at 98 s, with the mark at 100 s.
  if (hasEndMark) {
    engine::Log::Warningf("RhythmGameController: the clip of \"{0}\" is {1} s short of its end mark: it ends at {2} s, "
                          "the end mark is at {3} s; the song ends with its audio ({4} past its end left out)",
                          playingChart->GetName(), Seconds(endSample - clipEnd, rate), Seconds(clipEnd, rate),
                          Seconds(endSample, rate), dropped);
  } else {
    engine::Log::Warningf("RhythmGameController: the chart of \"{0}\" has no end mark; the song ends with its audio "
                          "at {1} s ({2} past its end left out)",
                          playingChart->GetName(), Seconds(clipEnd, rate), dropped);
  }
  // Set last, since the warning above still needs the end mark's own sample.
  endSample = clipEnd;
}

void RhythmGameController::ResetHappyTime() {
  changeSamplesList.clear();
  curThemeTimeIdx = 0;
  themeChangeNumber = 0;
}

// The announcement lies the lead time ahead of the mark, rounded up to a whole sample. With a lead
// of 1 s at 44100, a mark at 441000 is announced at 396900. A mark closer to the start than the
// lead gets a negative sample, which the clock has passed from the outset.
void RhythmGameController::SetChangeTheme(int sample, bool end) {
  GameCacheData* cache = GameCacheData::Instance();
  float lead = cache ? cache->Time5 : 1.0f;
  int rate = playingChart ? playingChart->GetSampleRate() : SampleRate();
  int before = static_cast<int>(std::ceil(static_cast<double>(lead) * rate));
  changeSamplesList.emplace_back(sample, sample - before, end);
}

// Null once the cursor has run off the list. The pointer goes into the vector, so it must not be
// kept across a reset or an added mark.
ChangeThemeSample* RhythmGameController::curChangeSample() {
  if (curThemeTimeIdx < 0 || curThemeTimeIdx >= static_cast<int>(changeSamplesList.size())) return nullptr;
  return &changeSamplesList[curThemeTimeIdx];
}

void RhythmGameController::UpdateHappyTime() {
  ChangeThemeSample* entry = curChangeSample();
  if (!entry) return;
  int t = musicPlayer->GetCurrentSampleTime();
  // One step per call: even when the clock has jumped past both samples, the announcement comes
  // first and the change on a later call. Clearing PreStart makes the announcement happen once and
  // opens the way to the other branch.
  if (entry->PreStart && *entry->PreStart < t) {
    isStartPlay = true;
    PreChangeTheme();
    entry->PreStart.reset();
  } else if (entry->Start && *entry->Start < t) {
    isStartLevel = false;
    isStartPlay = false;
    OnChangeTheme();
  }
  // Fetched again because OnChangeTheme may have moved the cursor on, possibly past the last
  // entry.
  entry = curChangeSample();
  if (entry && isStartPlay && TouchEnable && isStartLevel) UpdateLevelSpeed(entry->temporaryPreStart, entry->temporaryStart);
}

void RhythmGameController::PreChangeTheme() {
  ChangeThemeSample* entry = curChangeSample();
  if (!entry) return;
  GameThemeController* theme = GameThemeController::Instance();
  if (!theme) return;
  // The end mark closes the song with the current transition's end part; a theme mark opens the
  // coming look's transition.
  if (!entry->IsEnd) theme->TransitionThemeChange(themeStages.ProGettThemeStageNumber(), (themeChangeNumber & 1) != 0);
  ThemeTransitionItem* transition = theme->Hud().transitionItem;
  if (!transition) return;
  if (entry->IsEnd) transition->ShowEndTransition();
  else transition->ShowStartTransition();
}

void RhythmGameController::OnChangeTheme() {
  ChangeThemeSample* entry = curChangeSample();
  // An end entry stays current: the cursor does not move past it.
  if (!entry || entry->IsEnd) return;
  if (GameThemeController* theme = GameThemeController::Instance()) {
    theme->ThemeChange(themeStages.GettThemeStageNumber(), (themeChangeNumber & 1) != 0, false);
    if (ThemeTransitionItem* transition = theme->Hud().transitionItem) transition->ShowContinuedTransition();
  }
  // Done even without a theme controller, so the schedule moves on regardless. The count rises
  // only now, so a change's announcement and its start pass the same odd-or-even flag.
  entry->Start.reset();
  ++curThemeTimeIdx;
  ++themeChangeNumber;
}

void RhythmGameController::UpdateLevelSpeed(int start, int end) {
  const datatable_level* row = CurrentMusicInfo();
  if (!row) return;
  int s = musicPlayer->GetProcessedSampleTime();
  // Linear from baseSpeed to variableSpeed. With speeds 10 and 14 and a ramp from 1000 to 3000,
  // sample 1500 is a quarter of the way and gives 11. Requiring end > start keeps the division
  // from zero.
  if (start <= s && s <= end && end > start)
    levelSpeed = row->baseSpeed + static_cast<float>(s - start) / (end - start) * (row->variableSpeed - row->baseSpeed);
  // Outside the ramp the speed is kept, only clamped. The floor comes second, so baseSpeed wins if
  // variableSpeed is the lower.
  levelSpeed = std::min(levelSpeed, row->variableSpeed);
  levelSpeed = std::max(levelSpeed, row->baseSpeed);
}

// Only the end mark is acted on as the music plays; notes and theme marks were taken from the
// track when the chart was built.
void RhythmGameController::OnMusicEvent(const choreo::ChoreoEvent& evt) {
  if (evt.GetTextValue() == chart_code::kEndMark) OnMusicFinish();
}

void RhythmGameController::HomeResetThemeData() {
  // The theme of a song is set up once, by the home panel when the song has loaded (its items
  // for every stage of the chart); each pass of it only starts over in low tide.
  GameThemeController* theme = GameThemeController::Instance();
  GameCacheData* cache = GameCacheData::Instance();
  int n = cache ? cache->PlayerDefaultTheme() : 0;
  // A stored choice of -1 stands for the cache's default theme; without a cache, theme 0 is used.
  if (n == -1 && cache) n = cache->defaultTheme;
  // The streak milestones are the save store's; every tap item made from now on takes them.
  if (theme && cache) theme->comboCount = cache->comboCount;
  themeStages.Rewind();
  if (theme) theme->ThemeChange(n, true, true);
}

}  // namespace trilane
