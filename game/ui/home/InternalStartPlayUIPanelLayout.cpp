// The home panel's parts come from its layout file (content/ui/InternalStartPlayUIPanel.json);
// here they are bound to the panel's fields and given their behaviour: the buttons' actions, the
// mode toggle, and Play's two shapes.
#include <string>

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/Palette.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/events/LoginRewardUIPanel.h"
#include "game/ui/framework/UIToggleRoot.h"
#include "game/ui/framework/XUIToggle.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::Color;
using engine::GameObject;

// Ties the objects of the layout file to the panel's fields and hangs the behaviour on them. Build
// first collects name and field pairs in a binding, then hands it to BuildLayout, and reads the
// fields only after that. Each listener is added only if its widget was found. LabelPlayButton
// gives Play one of its two shapes and is first called from Build, once the button and its label
// are bound.
const UIPanelDescription InternalStartPlayUIPanel::kDescription = {
    .typeName = "InternalStartPlayUIPanel",
    .slot = 1,
    .order = 4,
    .templateName = "UI/InternalStartPlayUIPanel",
    .layout = "InternalStartPlayUIPanel",
    .layer = UIPanelType::Normal,
    .holdsPlay = true,
    .leavePage = "Start",
    .leaveRank = 1,
    .banner = "AdStart",
    // The first-run guide lies over Play and holds it until tapped away.
    .autoPress = {"guideButton", "playButton"},
};

// Meant to run once per panel: a second run would append the endless rows again and add every
// listener twice, so one tap would act twice.
void InternalStartPlayUIPanel::Build() {
  UILayoutBinding b;
  // Bound by hand because the field's name differs from the object's; TRILANE_BIND serves the
  // fields that share their object's name.
  b.Bind("goLevel", goLevel_);
  TRILANE_BIND(b, lvText);
  TRILANE_BIND(b, goLevelProgress);
  TRILANE_BIND(b, progressImage);
  b.BindAll("levelText", levelText);
  TRILANE_BIND(b, goDifficultyNormal);
  TRILANE_BIND(b, goDifficultyHard);
  TRILANE_BIND(b, goDifficultyExpert);
  TRILANE_BIND(b, musicNameText);
  TRILANE_BIND(b, musicArtNameText);
  b.BindAll("allNormalStar", allNormalStar);
  // Positions carry meaning here (0-2 stars, 3-5 crowns, 6-8 trophies), so the order of the
  // objects in the layout matters.
  b.BindAll("allEndlessStar", allEndlessStar);
  // Locals, because the rows are kept only as entries of `allEndlessList`, filled once the layout
  // is built.
  GameObject *stars = nullptr, *crowns = nullptr, *trophies = nullptr;
  b.Bind("goEndlessStars", stars).Bind("goEndlessCrowns", crowns).Bind("goEndlessTrophies", trophies);
  TRILANE_BIND(b, goScoreText);
  TRILANE_BIND(b, scoreText);
  TRILANE_BIND(b, maxText);
  TRILANE_BIND(b, goPattern);
  // The field of this name is a component that is added further down, so the object itself is
  // bound to a local.
  GameObject* toggleRow = nullptr;
  b.Bind("patternUIToggleRoot", toggleRow);
  std::vector<GameObject*> marks;
  // Only the marks are bound; each tab is then found as the parent of its mark.
  b.BindAll("Checkmark", marks);
  TRILANE_BIND(b, playVideoButton);
  TRILANE_BIND(b, loveTransform);
  TRILANE_BIND(b, goTap);
  TRILANE_BIND(b, goStart);
  TRILANE_BIND(b, goSongCard);
  TRILANE_BIND(b, goAnimator);
  TRILANE_BIND(b, playButton);
  b.Bind("playButtonText", playText_);
  TRILANE_BIND(b, activitesButton);
  TRILANE_BIND(b, activitesMusicHead);
  TRILANE_BIND(b, activitesMusicName);
  TRILANE_BIND(b, goActivitesTips);
  TRILANE_BIND(b, monopolyButton);
  TRILANE_BIND(b, monopolyText);
  TRILANE_BIND(b, playDiceButton);
  TRILANE_BIND(b, playDiceText);
  TRILANE_BIND(b, musicButton);
  TRILANE_BIND(b, goMusicRedPoint);
  TRILANE_BIND(b, shopButton);
  TRILANE_BIND(b, goShopRedPoint);
  TRILANE_BIND(b, challengeLevelButton);
  TRILANE_BIND(b, loginRewardButton);
  TRILANE_BIND(b, setButton);
  TRILANE_BIND(b, goTrialRole);
  TRILANE_BIND(b, goTrialRoleButton);
  TRILANE_BIND(b, goTrialRoleText);
  TRILANE_BIND(b, rolesButton);
  TRILANE_BIND(b, stratAnimator);
  TRILANE_BIND(b, endMuaicAnimator);
  TRILANE_BIND(b, endRoleAnimator);
  TRILANE_BIND(b, musicCD);
  TRILANE_BIND(b, roleCD);
  TRILANE_BIND(b, goAd);
  TRILANE_BIND(b, goAdButton);
  TRILANE_BIND(b, goAdReturnButton);
  TRILANE_BIND(b, goNewTap);
  TRILANE_BIND(b, goBG);
  TRILANE_BIND(b, goGuide);
  TRILANE_BIND(b, guideButton);
  // Every binding has to be in `b` by this point, and everything below relies on the pointers it
  // fills.
  BuildLayout(b);
  // The lanes of the coming song show through the shade; its tint follows the player's theme.
  bgImage = gameObject()->GetComponent<engine::Image>();
  // This order fixes the indices of `allEndlessList`: stars 0, crowns 1, trophies 2.
  for (GameObject* row : {stars, crowns, trophies})
    if (row) allEndlessList.push_back(row);

  // Normal or endless play: a radio row of two tabs, each lit by its mark.
  if (toggleRow) {
    patternUIToggleRoot = toggleRow->AddComponent<UIToggleRoot>();
    patternUIToggleRoot->toggleType = ToggleType::Radio;
    patternUIToggleRoot->SetToggleSelect([this](int index) { PatternToggleSelect(index); });
    for (GameObject* mark : marks)
      if (GameObject* tab = mark->parent()) tab->AddComponent<XUIToggle>()->graphic = mark->GetComponent<engine::Image>();
  }

  // Shares its action with `goAdButton` below; the two differ only in the hint they pass, `goTap`
  // here and `goNewTap` there.
  if (playVideoButton) playVideoButton->onClick.AddListener([this] { ExtraHeartVideo(goTap); });
  if (playButton) playButton->onClick.AddListener([this] { PlayButtonClick(); });
  LabelPlayButton(false);
  // A listener also decides visibility, since ShowEntry shows only a bound button. Build adds none
  // to `setButton`, `challengeLevelButton`, `monopolyButton` or `playDiceButton`, so those stay
  // hidden until something binds them.
  if (activitesButton) activitesButton->onClick.AddListener([this] { ActivitesButtonClick(); });
  if (goTrialRoleButton) goTrialRoleButton->onClick.AddListener([this] { TrialRoleButtonClick(); });
  if (rolesButton) rolesButton->onClick.AddListener([this] { RolesButtonClick(); });
  if (goAdButton) goAdButton->onClick.AddListener([this] { ExtraHeartVideo(goNewTap); });
  // Only closes the box; no video is asked for and no heart is given.
  if (goAdReturnButton)
    goAdReturnButton->onClick.AddListener([this] {
      if (goAd) goAd->SetActive(false);
    });
  if (guideButton) guideButton->onClick.AddListener([this] { GuideButtonClick(); });
  if (musicButton) musicButton->onClick.AddListener([this] { MusicButtonClick(); });
  // The login reward, opened by the player: never counted as an automatic opening.
  if (loginRewardButton)
    loginRewardButton->onClick.AddListener([] {
      // Looked up at the tap, so the lambda holds no pointer that could go stale.
      InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
      if (LoginRewardUIPanel* login = root ? root->GetLoginRewardUIPanel() : nullptr) login->Show(false);
    });
  if (shopButton) shopButton->onClick.AddListener([this] { ShopButtonClick(); });
}

void InternalStartPlayUIPanel::LabelPlayButton(bool resume) {
  GameObject* play = playButton ? playButton->gameObject() : nullptr;
  engine::RectTransform* rect = play ? play->GetComponent<engine::RectTransform>() : nullptr;
  engine::Image* image = play ? play->GetComponent<engine::Image>() : nullptr;
  // All or nothing: with any part missing Play keeps its present look and never ends up half
  // changed.
  if (!rect || !image || !playText_) return;
  // Both shapes have the same centre: a tap aimed at Play resumes in the continue state.
  rect->SetAnchoredPosition({0, resume ? 390.0f : 360.0f});
  // Position and height belong together: 390 + 140 / 2 and 360 + 200 / 2 both give 460. A shape
  // made 20 lower has to move up by 10 to keep the centre.
  rect->SetSizeDelta(resume ? engine::Vector2{760, 140} : engine::Vector2{600, 200});
  image->color = resume ? Color::Hex(palette::kPlum, 0.94f) : Color::Hex(palette::kPink, 1);
  // Half the height of each shape (140 / 2 and 200 / 2), which makes the ends full half circles;
  // change it along with the height.
  image->cornerRadius = resume ? 70 : 100;
  playText_->text = resume ? "TAP TO CONTINUE" : "PLAY";
  // The longer label needs the smaller type to suit the lower shape.
  playText_->fontSize = resume ? 64 : 96;
}

}  // namespace trilane
