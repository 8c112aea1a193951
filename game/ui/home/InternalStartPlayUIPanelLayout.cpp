// The home panel's widgets. Canvas design units (1080 × 1920); parts are placed from the top of
// the screen down: level and currency bar, level strip, song card, mode toggle and extra heart,
// the start group, the entry buttons at the bottom. Overlays (blocking background, first-run
// guide, extra-heart tip) come last so they are drawn and touched first.
#include <string>

#include "game/ui/Palette.h"
#include "game/ui/UIFactory.h"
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
using engine::FontStyle;
using engine::GameObject;
using engine::TextAnchor;

namespace {
const Color kPanel = Color::Hex(palette::kPlum, 0.94f);
const Color kShade = Color::Hex(palette::kInk, 0.55f);
const Color kGold = Color::Hex(palette::kGold, 1);
const Color kCyan = Color::Hex(palette::kCyan, 1);
const Color kPink = Color::Hex(palette::kPink, 1);
const Color kWhite = Color::Hex(0xffffff, 1);
const Color kDim = Color::Hex(0xffffff, 0.16f);
const Color kRed = Color::Hex(0xff3b5c, 1);

engine::Image* Decor(GameObject* object, Color color, float radius) {
  engine::Image* image = UIFactory::AddImage(object, color, radius);
  image->raycastTarget = false;
  return image;
}

engine::Text* Label(GameObject* object, const std::string& text, float size, Color color, FontStyle style) {
  engine::Text* label = UIFactory::AddText(object, text, size, color, TextAnchor::MiddleCenter, style);
  label->raycastTarget = false;
  return label;
}

GameObject* RedPoint(const std::string& name, GameObject* parent) {
  GameObject* point = UIFactory::At(name, parent, {1, 1}, {-16, -16}, {34, 34});
  Decor(point, kRed, 17);
  point->SetActive(false);
  return point;
}

// A round entry button with a symbol and a caption under it.
engine::Button* Entry(const std::string& name, GameObject* parent, engine::Vector2 anchor, engine::Vector2 position,
                      const std::string& symbol, const std::string& caption) {
  GameObject* object = UIFactory::At(name, parent, anchor, position, {150, 150});
  engine::Button* button = UIFactory::AddButton(object, kPanel, "", 40, kWhite);
  object->GetComponent<engine::Image>()->cornerRadius = 75;
  Label(UIFactory::At(name + "Symbol", object, {0.5f, 0.5f}, {0, 14}, {140, 90}), symbol, 64, kCyan, FontStyle::Bold);
  engine::Text* label =
      Label(UIFactory::At(name + "Caption", object, {0.5f, 0}, {0, 30}, {150, 40}), caption, 26, kWhite, FontStyle::Bold);
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 16;
  label->resizeTextMaxSize = 26;
  object->SetActive(false);
  return button;
}

// A milestone icon: a glyph on a round plate, hidden until earned.
GameObject* Milestone(const std::string& name, GameObject* parent, float x, const std::string& glyph, Color color) {
  GameObject* slot = UIFactory::At(name + "Slot", parent, {0.5f, 0.5f}, {x, 0}, {76, 76});
  Decor(slot, kDim, 38);
  GameObject* icon = UIFactory::Fill(name, slot, 0);
  Decor(icon, Color::Hex(palette::kInk, 0.85f), 38);
  Label(UIFactory::Fill(name + "Glyph", icon, 0), glyph, 52, color, FontStyle::Bold);
  icon->SetActive(false);
  return icon;
}
}  // namespace

void InternalStartPlayUIPanel::Build() {
  GameObject* root = gameObject();
  // The lanes of the coming song show through the shade; its tint follows the player's theme.
  bgImage = UIFactory::AddImage(root, kShade, 0);
  bgImage->raycastTarget = false;
  goLevel_ = UIFactory::At("goLevel", root, {0, 1}, {190, -96}, {300, 88});
  Decor(goLevel_, kPanel, 44);
  lvText = Label(UIFactory::Fill("lvText", goLevel_, 0), "Lv.0", 52, kGold, FontStyle::Bold);

  goLevelProgress = UIFactory::At("goLevelProgress", root, {0.5f, 1}, {0, -350}, {900, 110});
  GameObject* track = UIFactory::At("progressTrack", goLevelProgress, {0.5f, 0.5f}, {0, 0}, {720, 22});
  Decor(track, kDim, 11);
  progressImage = Decor(UIFactory::Fill("progressImage", track, 0), kGold, 11);
  progressImage->type = engine::Image::Type::Filled;
  progressImage->fillMethod = engine::Image::FillMethod::Horizontal;
  progressImage->fillOrigin = engine::Image::FillOrigin::Left;
  progressImage->fillAmount = 0;
  for (int i = 0; i < 5; ++i) {
    GameObject* dot = UIFactory::At("levelDot" + std::to_string(i), goLevelProgress, {0.5f, 0.5f},
                                    {-360.0f + 180.0f * static_cast<float>(i), 0}, {96, 96});
    Decor(dot, Color::Hex(palette::kPlum, 1), 48);
    levelText[i] = Label(UIFactory::Fill("levelText", dot, 0), std::to_string(i + 1), 44, kWhite, FontStyle::Bold);
  }

  BuildSongCard(root);
  BuildEntries(root);
  BuildOverlays(root);
}

void InternalStartPlayUIPanel::BuildSongCard(GameObject* root) {
  // The song card; its parts are placed by their top edges, in canvas units from the card's top.
  GameObject* card = UIFactory::At("goSongCard", root, {0.5f, 1}, {0, -470}, {920, 640});
  Decor(card, kPanel, 56);
  Decor(UIFactory::At("goCardAccent", card, {0.5f, 1}, {0, -26}, {180, 12}), kCyan, 6);
  UIFactory::AddText(UIFactory::At("nowPlayingText", card, {0, 1}, {60, -46}, {400, 56}), "NEXT SONG", 38, kCyan,
                     TextAnchor::MiddleLeft, FontStyle::Bold)
      ->raycastTarget = false;
  struct Badge {
    GameObject** field;
    const char* name;
    const char* text;
    Color color;
  };
  const Badge badges[] = {{&goDifficultyNormal, "goDifficultyNormal", "NORMAL", Color::Hex(0x3ddc84, 1)},
                          {&goDifficultyHard, "goDifficultyHard", "HARD", Color::Hex(0xffa53c, 1)},
                          {&goDifficultyExpert, "goDifficultyExpert", "EXPERT", kRed}};
  for (const Badge& b : badges) {
    GameObject* badge = UIFactory::At(b.name, card, {1, 1}, {-50, -46}, {190, 56});
    Decor(badge, b.color, 29);
    Label(UIFactory::Fill(std::string(b.name) + "Text", badge, 0), b.text, 32, Color::Hex(palette::kInk, 1),
          FontStyle::Bold);
    badge->SetActive(false);
    *b.field = badge;
  }
  musicNameText = Label(UIFactory::At("musicNameText", card, {0.5f, 1}, {0, -110}, {840, 110}), "", 84, kWhite,
                        FontStyle::Bold);
  musicNameText->resizeTextForBestFit = true;
  musicNameText->resizeTextMinSize = 44;
  musicNameText->resizeTextMaxSize = 84;
  musicArtNameText = Label(UIFactory::At("musicArtNameText", card, {0.5f, 1}, {0, -218}, {840, 60}), "", 46,
                           Color::Hex(palette::kLavender, 1), FontStyle::Regular);

  // Normal play: three stars.
  GameObject* normal = UIFactory::At("goNormalStars", card, {0.5f, 1}, {0, -292}, {400, 84});
  for (int i = 0; i < 3; ++i) allNormalStar.push_back(Milestone("allNormalStar", normal, -110.0f + 110.0f * i, "★", kGold));

  // Endless play: a row of stars, crowns or trophies, and the endless best score.
  GameObject* endless = UIFactory::At("goEndless", card, {0.5f, 1}, {0, -392}, {820, 84});
  Decor(endless, Color::Hex(palette::kInk, 0.45f), 42);
  Label(UIFactory::At("endlessLabel", endless, {0, 0.5f}, {36, 0}, {170, 60}), "ENDLESS", 32,
        Color::Hex(palette::kLavender, 1), FontStyle::Bold);
  struct Row {
    const char* name;
    const char* glyph;
    Color color;
  };
  const Row rows[] = {{"goEndlessStars", "★", kGold}, {"goEndlessCrowns", "♛", kCyan}, {"goEndlessTrophies", "✪", kPink}};
  for (const Row& r : rows) {
    GameObject* row = UIFactory::At(r.name, endless, {0.5f, 0.5f}, {10, 0}, {300, 84});
    for (int i = 0; i < 3; ++i)
      allEndlessStar.push_back(Milestone("allEndlessStar", row, -95.0f + 95.0f * i, r.glyph, r.color));
    row->SetActive(false);
    allEndlessList.push_back(row);
  }
  goScoreText = UIFactory::At("goScoreText", endless, {1, 0.5f}, {-30, 0}, {200, 60});
  scoreText = Label(UIFactory::Fill("scoreText", goScoreText, 0), "0", 40, kGold, FontStyle::Bold);
  goScoreText->SetActive(false);

  GameObject* best = UIFactory::At("goBest", card, {0.5f, 0}, {0, 30}, {560, 110});
  Decor(best, Color::Hex(palette::kInk, 0.55f), 55);
  Label(UIFactory::Rect("bestLabel", best, {0, 0}, {0.45f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "BEST", 42,
        Color::Hex(0xffffff, 0.7f), FontStyle::Bold);
  maxText = Label(UIFactory::Rect("maxText", best, {0.4f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "0", 60, kGold,
                  FontStyle::Bold);
}

void InternalStartPlayUIPanel::BuildEntries(GameObject* root) {
  // Normal or endless play, once three songs have all their milestones.
  goPattern = UIFactory::At("goPattern", root, {0.5f, 0}, {0, 695}, {620, 100});
  Decor(goPattern, kPanel, 50);
  GameObject* row = UIFactory::Fill("patternUIToggleRoot", goPattern, 0);
  patternUIToggleRoot = row->AddComponent<UIToggleRoot>();
  patternUIToggleRoot->toggleType = ToggleType::Radio;
  patternUIToggleRoot->SetToggleSelect([this](int index) { PatternToggleSelect(index); });
  const char* modes[] = {"NORMAL", "ENDLESS"};
  for (int i = 0; i < 2; ++i) {
    GameObject* tab = UIFactory::At(i == 0 ? "normalToggle" : "endlessToggle", row, {0.5f, 0.5f},
                                    {-150.0f + 300.0f * static_cast<float>(i), 0}, {290, 84});
    UIFactory::AddImage(tab, Color::Hex(0, 0), 42);  // takes the tap
    GameObject* mark = UIFactory::Fill("Checkmark", tab, 0);
    engine::Image* markImage = Decor(mark, kPink, 42);
    Label(UIFactory::Fill(std::string(modes[i]) + "Text", tab, 0), modes[i], 40, kWhite, FontStyle::Bold);
    XUIToggle* toggle = tab->AddComponent<XUIToggle>();
    toggle->graphic = markImage;
  }
  goPattern->SetActive(false);

  // The extra heart for a video.
  GameObject* heart = UIFactory::At("playVideoButton", root, {0.5f, 0}, {0, 578}, {440, 96});
  playVideoButton = UIFactory::AddButton(heart, Color::Hex(0x3a1d5c, 0.96f), "♥ +1  VIDEO", 40, kPink);
  heart->GetComponent<engine::Image>()->cornerRadius = 48;
  playVideoButton->onClick.AddListener([this] { ExtraHeartVideo(goTap); });
  heart->SetActive(false);
  loveTransform = UIFactory::At("loveTransform", heart, {0, 0.5f}, {70, 0}, {10, 10});
  goTap = UIFactory::At("goTap", root, {0.5f, 0}, {0, 500}, {520, 60});
  Decor(goTap, Color::Hex(palette::kInk, 0.8f), 30);
  Label(UIFactory::Fill("goTapText", goTap, 0), "No video right now", 34, kWhite, FontStyle::Regular);
  goTap->SetActive(false);

  // The start group: the glow around Play.
  goStart = UIFactory::Fill("goStart", root, 0);
  goAnimator = UIFactory::At("goAnimator", goStart, {0.5f, 0}, {0, 344}, {640, 232});
  Decor(goAnimator, Color::Hex(palette::kPink, 0.25f), 116);
  // Play, over the glow; it stays when the start group goes (the continue state, a challenge),
  // labelled for what it does (LabelPlayButton).
  GameObject* play = UIFactory::At("playButton", root, {0.5f, 0}, {0, 360}, {600, 200});
  playButton = UIFactory::AddButton(play, kPink, "PLAY", 96, kWhite);
  playText_ = play->FindChild("playButtonText")->GetComponent<engine::Text>();
  playButton->onClick.AddListener([this] { PlayButtonClick(); });
  LabelPlayButton(false);

  // Entries that open other panels: the event song and event on the sides of the start group,
  // the rest in a row at the bottom.
  GameObject* activites = UIFactory::At("activitesButton", root, {0, 0}, {30, 385}, {150, 150});
  activitesButton = UIFactory::AddButton(activites, kPanel, "", 40, kWhite);
  activites->GetComponent<engine::Image>()->cornerRadius = 75;
  activitesButton->onClick.AddListener([this] { ActivitesButtonClick(); });
  activitesMusicHead = UIFactory::AddImage(UIFactory::Fill("activitesMusicHead", activites, 14), kWhite, 61);
  activitesMusicHead->raycastTarget = false;
  GameObject* video = UIFactory::At("activitesVideo", activites, {1, 1}, {10, 10}, {64, 44});
  Decor(video, kPink, 22);
  Label(UIFactory::Fill("activitesVideoText", video, 0), "AD", 26, kWhite, FontStyle::Bold);
  activitesMusicName = Label(UIFactory::At("activitesMusicName", activites, {0.5f, 0}, {0, -44}, {240, 40}), "", 30,
                             kGold, FontStyle::Bold);
  activites->SetActive(false);
  goActivitesTips = UIFactory::At("goActivitesTips", root, {0, 0}, {30, 580}, {360, 60});
  Decor(goActivitesTips, Color::Hex(palette::kInk, 0.8f), 30);
  Label(UIFactory::Fill("goActivitesTipsText", goActivitesTips, 0), "No video right now", 30, kWhite,
        FontStyle::Regular);
  goActivitesTips->SetActive(false);

  monopolyButton = Entry("monopolyButton", root, {1, 0}, {-30, 385}, "▦", "");
  monopolyText = Label(UIFactory::At("monopolyText", monopolyButton->gameObject(), {0.5f, 0}, {0, 30}, {200, 40}), "",
                       26, kWhite, FontStyle::Bold);
  playDiceButton = Entry("playDiceButton", root, {1, 0}, {-30, 385}, "⚄", "");
  playDiceText = Label(UIFactory::At("playDiceText", playDiceButton->gameObject(), {0.5f, 0}, {0, 30}, {200, 40}), "",
                       26, kWhite, FontStyle::Bold);

  musicButton = Entry("musicButton", root, {0.5f, 0}, {-400, 195}, "♫", "SONGS");
  goMusicRedPoint = RedPoint("goMusicRedPoint", musicButton->gameObject());
  shopButton = Entry("shopButton", root, {0.5f, 0}, {-200, 195}, "◆", "SHOP");
  goShopRedPoint = RedPoint("goShopRedPoint", shopButton->gameObject());
  challengeLevelButton = Entry("challengeLevelButton", root, {0.5f, 0}, {0, 195}, "⚑", "CHALLENGE");
  loginRewardButton = Entry("loginRewardButton", root, {0.5f, 0}, {200, 195}, "✉", "LOGIN");
  setButton = Entry("setButton", root, {0.5f, 0}, {400, 195}, "⚙", "SETTINGS");

  // The role-trial box under the currency bar.
  goTrialRole = UIFactory::At("goTrialRole", root, {1, 1}, {-200, -196}, {320, 80});
  GameObject* trial = UIFactory::Fill("goTrialRoleButton", goTrialRole, 0);
  goTrialRoleButton = UIFactory::AddButton(trial, kPanel, "", 30, kWhite);
  trial->GetComponent<engine::Image>()->cornerRadius = 40;
  goTrialRoleButton->interactable = false;  // opens the theme shop, once there is one
  goTrialRoleText = Label(UIFactory::Fill("goTrialRoleText", goTrialRole, 0), "00:00:00", 40, kGold, FontStyle::Bold);
  goTrialRole->SetActive(false);

  // Flying icons: from the middle of the screen to the song and shop buttons.
  stratAnimator = UIFactory::At("stratAnimator", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
  endMuaicAnimator = UIFactory::At("endMuaicAnimator", musicButton->gameObject(), {0.5f, 0.5f}, {0, 0}, {10, 10});
  endRoleAnimator = UIFactory::At("endRoleAnimator", shopButton->gameObject(), {0.5f, 0.5f}, {0, 0}, {10, 10});
  musicCD = UIFactory::At("musicCD", root, {0.5f, 0.5f}, {0, 0}, {110, 110});
  Decor(musicCD, kCyan, 55);
  Label(UIFactory::Fill("musicCDGlyph", musicCD, 0), "♫", 64, Color::Hex(palette::kInk, 1), FontStyle::Bold);
  musicCD->SetActive(false);
  roleCD = UIFactory::At("roleCD", root, {0.5f, 0.5f}, {0, 0}, {110, 110});
  Decor(roleCD, kGold, 55);
  Label(UIFactory::Fill("roleCDGlyph", roleCD, 0), "◆", 64, Color::Hex(palette::kInk, 1), FontStyle::Bold);
  roleCD->SetActive(false);
}

void InternalStartPlayUIPanel::LabelPlayButton(bool resume) {
  GameObject* play = playButton ? playButton->gameObject() : nullptr;
  engine::RectTransform* rect = play ? play->GetComponent<engine::RectTransform>() : nullptr;
  engine::Image* image = play ? play->GetComponent<engine::Image>() : nullptr;
  if (!rect || !image || !playText_) return;
  // Both shapes have the same centre: a tap aimed at Play resumes in the continue state.
  rect->SetAnchoredPosition({0, resume ? 390.0f : 360.0f});
  rect->SetSizeDelta(resume ? engine::Vector2{760, 140} : engine::Vector2{600, 200});
  image->color = resume ? Color::Hex(palette::kPlum, 0.94f) : kPink;
  image->cornerRadius = resume ? 70 : 100;
  playText_->text = resume ? "TAP TO CONTINUE" : "PLAY";
  playText_->fontSize = resume ? 64 : 96;
}

void InternalStartPlayUIPanel::BuildOverlays(GameObject* root) {
  // The extra-heart tip with its own video button.
  goAd = UIFactory::Fill("goAd", root, 0);
  UIFactory::AddImage(goAd, Color::Hex(palette::kInk, 0.6f), 0);  // takes the taps around the box
  GameObject* box = UIFactory::At("goAdBox", goAd, {0.5f, 0.5f}, {0, 0}, {760, 460});
  Decor(box, kPanel, 48);
  Label(UIFactory::At("goAdText", box, {0.5f, 1}, {0, -110}, {680, 120}), "One more heart for this song?", 46, kWhite,
        FontStyle::Bold);
  goAdButton = UIFactory::AddButton(UIFactory::At("goAdButton", box, {0.5f, 0}, {-170, 100}, {300, 110}), kPink,
                                    "WATCH", 48, kWhite);
  goAdButton->onClick.AddListener([this] { ExtraHeartVideo(goNewTap); });
  goAdReturnButton = UIFactory::AddButton(UIFactory::At("goAdReturnButton", box, {0.5f, 0}, {170, 100}, {300, 110}),
                                          Color::Hex(0x3a1d5c, 1), "CLOSE", 48, kWhite);
  goAdReturnButton->onClick.AddListener([this] {
    if (goAd) goAd->SetActive(false);
  });
  goNewTap = UIFactory::At("goNewTap", box, {0.5f, 0}, {0, 200}, {520, 56});
  Decor(goNewTap, Color::Hex(palette::kInk, 0.8f), 28);
  Label(UIFactory::Fill("goNewTapText", goNewTap, 0), "No video right now", 32, kWhite, FontStyle::Regular);
  goNewTap->SetActive(false);
  goAd->SetActive(false);

  // The blocking background of the continue state, until the rewind has settled.
  goBG = UIFactory::Fill("goBG", root, 0);
  UIFactory::AddImage(goBG, Color::Hex(palette::kInk, 0.3f), 0);
  goBG->SetActive(false);

  // The first-run guide: a tap anywhere puts it away; Play waits for that.
  goGuide = UIFactory::Fill("goGuide", root, 0);
  GameObject* guide = UIFactory::Fill("guideButton", goGuide, 0);
  guideButton = guide->AddComponent<engine::Button>();
  UIFactory::AddImage(guide, Color::Hex(palette::kInk, 0.72f), 0);
  guideButton->onClick.AddListener([this] { GuideButtonClick(); });
  GameObject* card = UIFactory::At("goGuideCard", goGuide, {0.5f, 0.5f}, {0, 0}, {860, 560});
  Decor(card, kPanel, 56);
  Label(UIFactory::At("goGuideTitle", card, {0.5f, 1}, {0, -90}, {780, 90}), "HOW TO PLAY", 60, kCyan, FontStyle::Bold);
  Label(UIFactory::At("goGuideText", card, {0.5f, 1}, {0, -240}, {780, 170}),
        "Tap the notes as they reach the line.\nHold the long ones to their end.", 40, kWhite, FontStyle::Regular);
  Label(UIFactory::At("goGuideHint", card, {0.5f, 0}, {0, 70}, {780, 60}), "TAP TO CONTINUE", 36, kGold,
        FontStyle::Bold);
  goGuide->SetActive(false);
}

}  // namespace trilane
