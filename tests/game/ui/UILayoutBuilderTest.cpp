// The layout builder: a layout file's tree made under a root with its styles, names and
// rectangles, the panel's fields bound by name, and every fault of a file or a binding said in
// one log line while the build goes on without crashing. Also: every shipped layout builds clean.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/startup/LoadingUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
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

// Each shipped layout, built by its panel as the game does, with no fault.
TEST_F(LayoutBuilder, EveryShippedLayoutBuildsAndBindsClean) {
  InternalUIRootUIPanel* root = MakeRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetInternalStartUIPanel(), nullptr);
  EXPECT_NE(root->GetDeathUIPanel(), nullptr);
  EXPECT_NE(root->GetStopUIPanel(), nullptr);
  EXPECT_NE(root->GetTokensUIPanel(), nullptr);
  EXPECT_NE(root->GetloadUI(), nullptr);
  GameObject* loadingCanvas = GameObject::Create("LoadingCanvas", nullptr);
  loadingCanvas->AddComponent<engine::Canvas>();
  loadingCanvas->AddComponent<LoadingUIPanel>()->Build(loadingCanvas);
  SaveNotice::Create(*engine_->scenes().activeScene());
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
