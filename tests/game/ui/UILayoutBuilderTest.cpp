// The layout builder: a layout file's tree made under a root with its styles, names and
// rectangles, the panel's fields bound by name, and every fault of a file or a binding said in
// one log line while the build goes on without crashing. Also: every shipped layout builds clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/startup/LoadingUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/UIPanelRegistry.h"
#include "game/ui/UITemplates.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "game/ui/common/LoadUI.h"
#include "game/ui/common/SaveNotice.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

using engine::GameObject;

constexpr const char* kStyles = R"({"styles": {
  "card": {"image": {"color": "plum", "alpha": 0.5, "radius": "round", "raycast": false}},
  "button": {"button": {"color": "pink", "radius": 36}, "labelFont": {"size": 60, "color": "white"}},
  "quiet": {"extends": "button", "button": {"color": "muted"}, "labelFont": {"size": 50}},
  "title": {"font": {"size": 72, "bold": true, "color": "#102030"}},
  "loopA": {"extends": "loopB"}, "loopB": {"extends": "loopA"}
}})";

constexpr const char* kLayout = R"({
  "root": {"image": {"color": "ink", "alpha": 0.25}},
  "children": [
    {"name": "box", "at": [0.5, 1], "pos": [0, -100], "size": [400, 200], "style": "card", "children": [
      {"name": "titleText", "fill": 10, "style": "title", "font": {"align": "MiddleLeft"}, "text": "HELLO"}
    ]},
    {"name": "okButton", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 20], "size": [-40, 120],
     "style": "quiet", "label": "OK", "active": false},
    {"name": "dot{i}", "repeat": {"count": 3, "step": [100, 0]}, "at": [0.5, 0.5], "pos": [-100, 0], "size": [50, 50],
     "children": [{"name": "dotText", "text": "{n}"}]},
    {"name": "row", "repeat": {"each": [{"name": "rowA", "text": "a"}, {"name": "rowB", "text": "b"}]}, "at": [0, 0], "size": [10, 10]}
  ]})";

class LayoutBuilder : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error && line.find("UILayout") != std::string::npos) faults_.push_back(line);
    });
    canvas_ = GameObject::Create("Canvas", nullptr);
    canvas_->AddComponent<engine::Canvas>();
    root_ = UIFactoryRoot();
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener_);
    UITest::TearDown();
  }
  GameObject* UIFactoryRoot() {
    GameObject* root = GameObject::Create("panel", canvas_);
    engine::RectTransform* rect = engine::RectTransform::Require(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return root;
  }
  bool Build(const std::string& layout, UILayoutBinding& binding) {
    return UILayoutBuilder::BuildText("test", layout, kStyles, root_, binding);
  }

  int listener_ = 0;
  std::vector<std::string> faults_;
  GameObject* canvas_ = nullptr;
  GameObject* root_ = nullptr;
};

TEST_F(LayoutBuilder, BuildsTheTreeWithItsStylesAndBindsFieldsByName) {
  GameObject* box = nullptr;
  engine::Text* titleText = nullptr;
  engine::Button* okButton = nullptr;
  std::array<engine::Text*, 3> dotText{};
  std::vector<GameObject*> rows;
  UILayoutBinding binding;
  TRILANE_BIND(binding, box);
  TRILANE_BIND(binding, titleText);
  TRILANE_BIND(binding, okButton);
  binding.BindAll("dotText", dotText);
  GameObject *rowA = nullptr, *rowB = nullptr;
  binding.Bind("rowA", rowA).Bind("rowB", rowB);
  ASSERT_TRUE(Build(kLayout, binding)) << (faults_.empty() ? "" : faults_.front());
  EXPECT_TRUE(faults_.empty());

  // The root wears its own parts; children come in file order, which is the drawing order.
  engine::Image* behind = root_->GetComponent<engine::Image>();
  ASSERT_NE(behind, nullptr);
  EXPECT_FLOAT_EQ(behind->color.a, 0.25f);
  std::vector<std::string> names;
  for (auto& child : root_->children()) names.push_back(child->name);
  EXPECT_EQ(names, (std::vector<std::string>{"box", "okButton", "dot0", "dot1", "dot2", "rowA", "rowB"}));

  // "at": anchors and pivot at one point; a style's "round" radius is half the shorter side.
  ASSERT_NE(box, nullptr);
  engine::RectTransform* boxRect = engine::RectTransform::Require(box);
  EXPECT_EQ(boxRect->anchorMin(), (engine::Vector2{0.5f, 1}));
  EXPECT_EQ(boxRect->pivot(), (engine::Vector2{0.5f, 1}));
  EXPECT_EQ(boxRect->anchoredPosition(), (engine::Vector2{0, -100}));
  engine::Image* card = box->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(card->cornerRadius, 100);
  EXPECT_FALSE(card->raycastTarget);
  EXPECT_EQ(card->color, engine::Color::Hex(0x1b1140, 0.5f)) << "palette role plum";

  // A node's own parts go over its style's; "fill" insets on every side.
  ASSERT_NE(titleText, nullptr);
  EXPECT_EQ(titleText->text, "HELLO");
  EXPECT_FLOAT_EQ(titleText->fontSize, 72);
  EXPECT_EQ(titleText->fontStyle, engine::FontStyle::Bold);
  EXPECT_EQ(titleText->alignment, engine::TextAnchor::MiddleLeft);
  EXPECT_EQ(titleText->color, engine::Color::Hex(0x102030, 1));
  EXPECT_EQ(engine::RectTransform::Require(titleText->gameObject())->offsetMin(), (engine::Vector2{10, 10}));

  // A style that extends another; a button's label is its child "<name>Text".
  ASSERT_NE(okButton, nullptr);
  EXPECT_FALSE(okButton->gameObject()->activeSelf());
  EXPECT_EQ(okButton->gameObject()->GetComponent<engine::Image>()->color, engine::Color::Hex(0x5a5478, 1)) << "muted over pink";
  GameObject* label = okButton->gameObject()->FindChild("okButtonText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "OK");
  EXPECT_FLOAT_EQ(label->GetComponent<engine::Text>()->fontSize, 50);
  EXPECT_EQ(engine::RectTransform::Require(okButton->gameObject())->anchorMax(), (engine::Vector2{1, 0}));

  // Repeats: numbered names and texts, each copy a step further; "each" changes each copy.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(dotText[i], nullptr);
    EXPECT_EQ(dotText[i]->text, std::to_string(i + 1));
    EXPECT_EQ(engine::RectTransform::Require(dotText[i]->gameObject()->parent())->anchoredPosition(),
              (engine::Vector2{-100.0f + 100.0f * i, 0}));
  }
  ASSERT_NE(rowB, nullptr);
  EXPECT_EQ(rowB->GetComponent<engine::Text>()->text, "b");
}

TEST_F(LayoutBuilder, EveryFaultIsOneLineAndTheBuildGoesOn) {
  struct Case {
    const char* what;
    std::string layout;
    std::string field;  // bound as a Text
    std::string said;   // part of the log line
  };
  const Case cases[] = {
      {"not JSON", "{\"children\": [", "", "not valid JSON"},
      {"unknown style", R"({"children": [{"name": "a", "style": "nope"}]})", "", "\"nope\""},
      {"style loop", R"({"children": [{"name": "a", "style": "loopA"}]})", "", "a loop?"},
      {"unknown colour", R"({"children": [{"name": "a", "image": {"color": "mauve"}}]})", "", "\"mauve\""},
      {"no name", R"({"children": [{"text": "x"}]})", "", "has no name"},
      {"bad rectangle", R"({"children": [{"name": "a", "at": "middle"}]})", "", "\"at\" of a"},
      {"missing object", R"({"children": [{"name": "a", "text": "x"}]})", "titleText", "field titleText"},
      {"two of a name", R"({"children": [{"name": "t", "text": "x"}, {"name": "t", "text": "y"}]})", "t", "wants 1"},
      {"wrong part", R"({"children": [{"name": "t", "image": {}}]})", "t", "lacks the part"},
      {"bad picture", R"({"children": [{"name": "a", "sprite": 5}]})", "", "\"sprite\" of a"},
  };
  for (const Case& c : cases) {
    faults_.clear();
    root_ = UIFactoryRoot();
    engine::Text* field = nullptr;
    UILayoutBinding binding;
    if (!c.field.empty()) binding.Bind(c.field, field);
    EXPECT_FALSE(Build(c.layout, binding)) << c.what;
    ASSERT_FALSE(faults_.empty()) << c.what;
    EXPECT_NE(faults_.front().find("UILayout test: "), std::string::npos) << faults_.front();
    EXPECT_NE(faults_.front().find(c.said), std::string::npos) << c.what << ": " << faults_.front();
    EXPECT_EQ(field, nullptr) << c.what;
  }
  // A fault in one node leaves the others built.
  faults_.clear();
  root_ = UIFactoryRoot();
  engine::Text* good = nullptr;
  UILayoutBinding binding;
  binding.Bind("good", good);
  EXPECT_FALSE(Build(R"({"children": [{"name": "bad", "style": "nope"}, {"name": "good", "text": "ok"}]})", binding));
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->text, "ok");
}

TEST_F(LayoutBuilder, AMissingShippedLayoutIsSaidAndBuildsNothing) {
  UILayoutBinding binding;
  EXPECT_FALSE(UILayoutBuilder::Build("NoSuchPanel", root_, binding));
  ASSERT_EQ(faults_.size(), 1u);
  EXPECT_NE(faults_[0].find("NoSuchPanel"), std::string::npos);
  EXPECT_EQ(root_->childCount(), 0);
}

// Parts are pieces a panel makes while it runs: built on demand under a given parent, named after
// the part, bound within it. A row lays its children out in a line.
TEST_F(LayoutBuilder, PartsAreMadeOnDemandAndRowsLayTheirChildrenOut) {
  UILayoutBinding binding;
  engine::Image* coin = nullptr;
  binding.Bind("goMoveGold", coin);
  GameObject* made = UILayoutBuilder::BuildPart("TokensUIPanel", "goMoveGold", root_, binding);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), root_);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->color, engine::Color::Hex(0xffc93c, 1));
  EXPECT_FLOAT_EQ(coin->cornerRadius, 28);
  UILayoutBinding none;
  EXPECT_EQ(UILayoutBuilder::BuildPart("TokensUIPanel", "noSuchPart", root_, none), nullptr);
  ASSERT_EQ(faults_.size(), 1u);
  EXPECT_NE(faults_[0].find("noSuchPart"), std::string::npos);

  faults_.clear();
  UILayoutBinding rows;
  EXPECT_TRUE(Build(R"({"children": [{"name": "hearts", "row": {"spacing": 14}, "children": [
      {"name": "h", "at": [0, 1], "size": [50, 50]}, {"name": "h2", "at": [0, 1], "size": [50, 50]}]}]})", rows));
  auto* group = root_->FindChild("hearts")->GetComponent<engine::HorizontalLayoutGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->spacing, 14);
  EXPECT_EQ(group->childAlignment, engine::TextAnchor::MiddleLeft);
}

// Pictures from the build's art folder, as the program loads them.
class LayoutPictures : public LayoutBuilder {
 protected:
  void SetUp() override {
    LayoutBuilder::SetUp();
    const std::string art = (std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string();
    ASSERT_GT(engine_->sprites().Load(art, engine_->textures()), 0);
  }
  engine::TextureId Texture(const char* name) {
    const engine::Sprite* s = engine_->sprites().Find(name);
    return s ? s->texture : 0;
  }
};

// A style or a node names a picture for its surface: the picture is drawn tinted by the
// surface's colour (or by its own tint), a fill keeps its fill, and without the picture the
// surface keeps its drawn shape and colour.
TEST_F(LayoutPictures, AStyleOrANodeNamesThePictureItsSurfaceDraws) {
  constexpr const char* styles = R"({"styles": {
    "chip": {"image": {"color": "plum", "radius": "round"}, "sprite": "ui/pill"},
    "action": {"button": {"color": "pink", "radius": 36}, "sprite": "ui/button"},
    "coin": {"image": {"color": "gold", "radius": "round"}, "sprite": {"name": "ui/coin", "color": "white"}}
  }})";
  constexpr const char* layout = R"({"children": [
    {"name": "chip", "at": [0.5, 0.5], "size": [300, 80], "style": "chip"},
    {"name": "plain", "at": [0.5, 0.5], "size": [300, 80], "style": "chip", "sprite": ""},
    {"name": "ok", "at": [0.5, 0.5], "size": [600, 160], "style": "action", "label": "OK"},
    {"name": "coin", "at": [0.5, 0.5], "size": [60, 60], "style": "coin"},
    {"name": "ring", "at": [0.5, 0.5], "size": [200, 200], "image": {"fill": "radial", "fillAmount": 0.5}, "sprite": "ui/disc"},
    {"name": "heart", "at": [0.5, 0.5], "size": [60, 60], "sprite": "ui/heart_full"},
    {"name": "lost", "at": [0.5, 0.5], "size": [300, 80], "style": "chip", "sprite": "ui/no_such_picture"},
    {"name": "lostCoin", "at": [0.5, 0.5], "size": [60, 60], "style": "coin", "sprite": {"name": "ui/no_such_coin", "color": "white"}}
  ]})";
  engine::Image *chip = nullptr, *plain = nullptr, *coin = nullptr, *ring = nullptr, *heart = nullptr, *lost = nullptr,
                *lostCoin = nullptr;
  engine::Button* ok = nullptr;
  UILayoutBinding binding;
  TRILANE_BIND(binding, chip).Bind("plain", plain).Bind("ok", ok).Bind("coin", coin).Bind("ring", ring);
  binding.Bind("heart", heart).Bind("lost", lost).Bind("lostCoin", lostCoin);
  test_support::LogCapture log;
  ASSERT_TRUE(UILayoutBuilder::BuildText("test", layout, styles, root_, binding));
  EXPECT_TRUE(faults_.empty());
  ASSERT_TRUE(chip && plain && ok && coin && ring && heart && lost && lostCoin);

  const engine::Color plum = engine::Color::Hex(0x1b1140, 1);
  EXPECT_EQ(chip->texture, Texture("ui/pill"));
  EXPECT_EQ(chip->type, engine::Image::Type::Sliced);
  EXPECT_EQ(chip->cornerRadius, 0);
  EXPECT_EQ(chip->color, plum);
  // "" takes the style's picture off: the drawn round shape.
  EXPECT_EQ(plain->texture, 0);
  EXPECT_FLOAT_EQ(plain->cornerRadius, 40);
  // A button's surface; its label stays a text over it.
  engine::Image* okSurface = ok->gameObject()->GetComponent<engine::Image>();
  EXPECT_EQ(okSurface->texture, Texture("ui/button"));
  EXPECT_EQ(okSurface->color, engine::Color::Hex(0xff4fa3, 1));
  EXPECT_NE(ok->gameObject()->FindChild("okText"), nullptr);
  // A picture in its own colours is drawn untinted.
  EXPECT_EQ(coin->texture, Texture("ui/coin"));
  EXPECT_EQ(coin->color, engine::Color::Hex(0xffffff, 1));
  EXPECT_EQ(ring->texture, Texture("ui/disc"));
  EXPECT_EQ(ring->type, engine::Image::Type::Filled);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.5f);
  EXPECT_EQ(heart->texture, Texture("ui/heart_full"));

  // Pictures the catalogue lacks: one line each (the catalogue's), the shape and colour stay.
  EXPECT_EQ(lost->texture, 0);
  EXPECT_FLOAT_EQ(lost->cornerRadius, 40);
  EXPECT_EQ(lost->color, plum);
  EXPECT_EQ(lostCoin->texture, 0);
  EXPECT_EQ(lostCoin->color, engine::Color::Hex(0xffc93c, 1));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ui/no_such_picture"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ui/no_such_coin"), 1);
}

// A part may be turned (a diamond is a square turned by 45), and each copy of a list may be
// placed by its own entry, its steps counted from there; a turn that is not a number is a fault.
TEST_F(LayoutBuilder, PartsTurnAndEachCopyOfAListIsPlacedByItsEntry) {
  UILayoutBinding binding;
  EXPECT_TRUE(Build(R"({"children": [
      {"name": "diamond", "at": [0.5, 0.5], "size": [40, 40], "turn": 45},
      {"name": "zone{i}", "at": [0, 0.5], "size": [10, 10], "repeat": {"step": [0, 5], "each": [
        {"pos": [2, 0]}, {"pos": [51, 0], "size": [117, 10]}, {}]}}]})",
                    binding));
  EXPECT_FLOAT_EQ(root_->FindChild("diamond")->transform.localRotationZ, 45);
  const struct {
    const char* name;
    engine::Vector2 pos;
    float width;
  } zones[] = {{"zone0", {2, 0}, 10}, {"zone1", {51, 5}, 117}, {"zone2", {0, 10}, 10}};
  for (const auto& z : zones) {
    GameObject* zone = root_->FindChild(z.name);
    ASSERT_NE(zone, nullptr) << z.name;
    auto* rect = engine::RectTransform::Require(zone);
    EXPECT_EQ(rect->anchoredPosition(), z.pos) << z.name;
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, z.width) << z.name;
  }
  EXPECT_TRUE(faults_.empty());

  root_ = UIFactoryRoot();
  UILayoutBinding none;
  EXPECT_FALSE(Build(R"({"children": [{"name": "bent", "turn": "left"}]})", none));
  ASSERT_EQ(faults_.size(), 1u);
  EXPECT_NE(faults_[0].find("bent"), std::string::npos);
}

// A key a node, a part or a section does not know (a typo, or a label on a node with no button)
// is one fault naming it and where it is; the rest of the node is still built. A style's own
// unknown key is said once however many nodes wear it.
TEST_F(LayoutBuilder, EveryUnknownKeyIsOneFaultAndTheNodeIsStillBuilt) {
  const std::string styles = R"({"styles": {
    "odd": {"image": {"color": "plum", "colour": "gold"}, "shade": 1},
    "fine": {"font": {"size": 30}}}})";
  struct Case {
    const char* node;
    const char* key;
  };
  const Case cases[] = {
      {R"({"name": "n", "postion": [0, 0]})", "postion"},
      {R"({"name": "n", "at": [0.5, 0.5], "anchormin": [0, 0]})", "anchormin"},
      {R"({"name": "n", "image": {"colour": "gold"}})", "colour"},
      {R"({"name": "n", "font": {"sise": 20}})", "sise"},
      {R"({"name": "n", "button": {"color": "pink", "tint": "gold"}, "label": "GO"})", "tint"},
      {R"({"name": "n", "button": {}, "labelFont": {"italic": true}, "label": "GO"})", "italic"},
      {R"({"name": "n", "sprite": {"name": "ui/coin", "colour": "white"}})", "colour"},
      {R"({"name": "n", "text": "a", "label": "GO"})", "label"},
      {R"({"name": "n{i}", "repeat": {"count": 2, "stride": [1, 0]}})", "stride"},
      {R"({"name": "n{i}", "repeat": {"each": [{}, {"colr": 1}]}})", "colr"},
      {R"({"name": "n{i}", "repeat": {"count": 3}, "sizes": [1, 1]})", "sizes"},
      {R"({"name": "n", "row": {"spacing": 4, "gap": 2}})", "gap"},
      {R"({"name": "n", "column": {"alignment": "UpperLeft"}})", "alignment"},
      {R"({"name": "n", "style": "odd"}, {"name": "m", "style": ["fine", "odd"]})", "colour"},
  };
  for (const Case& c : cases) {
    faults_.clear();
    root_ = UIFactoryRoot();
    UILayoutBinding none;
    const std::string layout = std::string(R"({"children": [)") + c.node + "]}";
    EXPECT_FALSE(UILayoutBuilder::BuildText("test", layout, styles, root_, none)) << c.node;
    // The "odd" style has two unknown keys: its section's and its own.
    const size_t wanted = std::string(c.node).find("odd") != std::string::npos ? 2u : 1u;
    ASSERT_EQ(faults_.size(), wanted) << c.node;
    const std::string quoted = std::string("\"") + c.key + "\"";
    EXPECT_TRUE(std::any_of(faults_.begin(), faults_.end(),
                            [&](const std::string& f) { return f.find(quoted) != std::string::npos; }))
        << faults_[0];
    EXPECT_NE(root_->FindChild(std::string(c.node).find("{i}") != std::string::npos ? "n0" : "n"), nullptr) << c.node;
  }
  // Unknown keys of the file itself and of a part, too.
  faults_.clear();
  root_ = UIFactoryRoot();
  UILayoutBinding none;
  EXPECT_FALSE(UILayoutBuilder::BuildText("test", R"({"childern": [], "root": {"imag": {}}})", styles, root_, none));
  ASSERT_EQ(faults_.size(), 2u);
  EXPECT_NE(faults_[0].find("\"childern\""), std::string::npos) << faults_[0];
  EXPECT_NE(faults_[1].find("\"imag\""), std::string::npos) << faults_[1];
}

// The shipped layouts that no panel of the game's list owns, each built by its own object.
std::set<std::string> LayoutsBuiltElsewhere() {
  return {"styles", LoadingUIPanel::kDescription.layout, ProgressScoreUIPanel::kLayout, "SaveNotice"};
}

// Builds every shipped layout by its panel, as the game does: every panel of the game's list,
// then the layouts that other objects build.
void BuildEveryShippedPanel(InternalUIRootUIPanel* root, engine::Engine& engine) {
  UIPanelRegistry gamePanels;
  EXPECT_TRUE(RegisterGamePanels(gamePanels));
  EXPECT_EQ(root->panels.all().size(), gamePanels.all().size()) << "the root describes every panel of the list";
  for (const UIPanelDescription* d : gamePanels.all()) EXPECT_NE(root->GetBySlot(d->slot), nullptr) << d->typeName;
  GameObject* loadingCanvas = GameObject::Create("LoadingCanvas", nullptr);
  loadingCanvas->AddComponent<engine::Canvas>();
  loadingCanvas->AddComponent<LoadingUIPanel>()->Build(loadingCanvas);
  SaveNotice::Create(*engine.scenes().activeScene());
}

// Every picture a shipped layout or style names is in the build's art.
TEST_F(LayoutPictures, EveryPictureTheShippedLayoutsNameIsDrawn) {
  test_support::LogCapture log;
  InternalUIRootUIPanel* root = MakeRoot();
  ASSERT_NE(root, nullptr);
  BuildEveryShippedPanel(root, *engine_);
  UILayoutBinding none;
  EXPECT_NE(UILayoutBuilder::BuildPart("TokensUIPanel", "goMoveGold", root_, none), nullptr);
  for (const std::string& line : faults_) ADD_FAILURE() << line;
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Picture"), 0);
}

// A shipped file is parsed once: a panel making its parts over and over (every coin, every
// heart) and a second build of its layout read what the first parse left.
TEST_F(LayoutBuilder, ShippedFilesAreParsedOnceHoweverOftenTheyAreBuilt) {
  UILayoutBinding none;
  ASSERT_NE(UILayoutBuilder::BuildPart("TokensUIPanel", "goMoveGold", root_, none), nullptr);
  const size_t parsed = UILayoutBuilder::ShippedFilesParsed();
  for (int i = 0; i < 3; ++i) EXPECT_NE(UILayoutBuilder::BuildPart("TokensUIPanel", "goMoveGold", root_, none), nullptr);
  EXPECT_EQ(UILayoutBuilder::ShippedFilesParsed(), parsed);
  GameObject* first = UIFactoryRoot();
  GameObject* second = UIFactoryRoot();
  EXPECT_TRUE(UILayoutBuilder::Build("StopUIPanel", first, none));
  const size_t afterOne = UILayoutBuilder::ShippedFilesParsed();
  EXPECT_TRUE(UILayoutBuilder::Build("StopUIPanel", second, none));
  EXPECT_EQ(UILayoutBuilder::ShippedFilesParsed(), afterOne);
  EXPECT_EQ(first->children().size(), second->children().size()) << "the cached file builds the same tree";
  EXPECT_TRUE(faults_.empty());
}

// The game's panel list checks itself: every panel registers (no clashing class, slot or leave
// rank), names a layout that is shipped, and every shipped layout has a panel or a builder.
TEST_F(LayoutBuilder, EveryGamePanelRegistersAndEveryShippedLayoutHasAnOwner) {
  UIPanelRegistry registry;
  EXPECT_TRUE(RegisterGamePanels(registry));
  std::set<std::string> owned = LayoutsBuiltElsewhere();
  for (const UIPanelDescription* d : registry.all()) {
    EXPECT_FALSE(ShippedLayoutText(d->layout).empty()) << d->typeName << " names the layout \"" << d->layout << "\"";
    owned.insert(d->layout);
  }
  for (std::string_view name : ShippedLayoutNames())
    EXPECT_EQ(owned.count(std::string(name)), 1u) << "content/ui/" << name << ".json has no panel";
  EXPECT_EQ(ShippedLayoutNames().size(), owned.size());
}

// Each shipped layout, built by its panel as the game does, with no fault.
TEST_F(LayoutBuilder, EveryShippedLayoutBuildsAndBindsClean) {
  InternalUIRootUIPanel* root = MakeRoot();
  ASSERT_NE(root, nullptr);
  BuildEveryShippedPanel(root, *engine_);
  for (const std::string& line : faults_) ADD_FAILURE() << line;
  // The paths that recorded inputs and tests use still lead to their buttons.
  for (const char* path : {"InternalStartPlayUIPanel/playButton", "InternalStartPlayUIPanel/goGuide/guideButton",
                           "DeathUIPanel/goContinue/continueButton", "DeathUIPanel/goNoThanks/noThanksButton",
                           "StopUIPanel/goStopWindow/resumrButton", "StopUIPanel/goPromptWindow/yesButton"}) {
    const std::string p = path;
    const std::string panel = p.substr(0, p.find('/'));
    GameObject* object = nullptr;
    for (GameObject* layer : {root->normalUIPanelParent})
      if (GameObject* own = layer->FindChild(panel)) object = own->FindChild(p.substr(p.find('/') + 1));
    ASSERT_NE(object, nullptr) << path;
    EXPECT_NE(object->GetComponent<engine::Button>(), nullptr) << path;
  }
}

}  // namespace
}  // namespace trilane::test
