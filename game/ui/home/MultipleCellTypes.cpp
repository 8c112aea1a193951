/*
 * Builds the song pages from the save store and feeds the chosen one to a scrolling list.
 * InternalUIInitShow fills the page vectors, copies one into _data and reloads; UpdateItemData
 * later copies another stored page into _data without rebuilding it. The list's row count and row
 * contents both come from _data, so a change to it has to be followed by ReloadData.
 */
#include "game/ui/home/MultipleCellTypes.h"

#include "game/data/GameCacheData.h"
#include "game/data/SongListPages.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/home/CellViewRow.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/scroller/ListScroller.h"

namespace trilane {

// Looks the scroller up on first use and keeps it, so callers do not depend on Start having run;
// while none is found, the next call looks again.
scroller::ListScroller* MultipleCellTypes::IsStart() {
  if (!scroller_) scroller_ = gameObject()->GetComponent<scroller::ListScroller>();
  return scroller_;
}

void MultipleCellTypes::Start() {
  if (scroller::ListScroller* list = IsStart()) list->SetDataSource(this);
}

void MultipleCellTypes::OnDestroy() {
  if (scroller_) scroller_->SetDataSource(nullptr);
}

void MultipleCellTypes::InternalUIInitShow() {
  scroller::ListScroller* list = IsStart();
  if (!list) {
    engine::Log::Error("MultipleCellTypes: no list scroller on its object; no rows shown");
    return;
  }
  list->SetDataSource(this);
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    // An empty _data makes CellCount 0, so the reload leaves no songs from an earlier opening.
    _data.clear();
    list->ReloadData({0, 1});
    return;
  }
  // One set of facts serves all the pages, so they agree with each other; a later change in the
  // store reaches them only when this method runs again.
  const SongListPages::Facts facts = SongListPages::Facts::Of(*cache);
  _dataNewRecommend = SongListPages::Recommended(cache->musicInfoDic, facts);
  _dataNew = SongListPages::New(cache->musicInfoDic, facts);
  _dataHot = SongListPages::Hot(cache->musicInfoDic, facts);
  _dataActivites = SongListPages::Activities(cache->musicInfoDic, facts);
  _data = _dataNewRecommend;
  list->ReloadData({0, 1});
}

void MultipleCellTypes::UpdateItemData(int page) {
  switch (page) {
    case 0: _data = _dataNewRecommend; break;
    case 1:
      if (GameCacheData* cache = GameCacheData::Instance()) {
        cache->GetIntermalStartActivitesMusicInfo();
        AnalyticsUtility::Track_Ads_Show("AdUnlockChris", cache->PlayerPlayMusicID());
      }
      _data = _dataActivites;
      break;
    case 2: _data = _dataHot; break;
    case 3: _data = _dataNew; break;
    default: break;
  }
  if (scroller::ListScroller* list = IsStart()) list->ReloadData({0, 1});
}

std::vector<CellViewRow*> MultipleCellTypes::Rows() const {
  std::vector<CellViewRow*> rows;
  // This const method does not look the scroller up itself, so it gives an empty list until
  // IsStart has found one.
  if (!scroller_ || !scroller_->content()) return rows;
  for (const auto& child : scroller_->content()->children())
    if (CellViewRow* row = child->GetComponent<CellViewRow>(); row && child->tag == CellViewRow::kTag) rows.push_back(row);
  return rows;
}

engine::GameObject* MultipleCellTypes::MakeCell(int, engine::GameObject* parent) {
  engine::GameObject* view = engine::GameObject::Create("[Row] ", parent);
  view->AddComponent<engine::RectTransform>();
  view->AddComponent<CellViewRow>()->Build();
  return view;
}

void MultipleCellTypes::BindCell(int index, engine::GameObject* view) {
  CellViewRow* row = view->GetComponent<CellViewRow>();
  // With 5 songs, indexes 0 to 4 are bound; 5 or a negative one leaves the view as it was.
  if (!row || index < 0 || index >= static_cast<int>(_data.size())) return;
  row->SetData(_data[static_cast<size_t>(index)], index);
}

}  // namespace trilane
