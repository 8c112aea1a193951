#include "game/ui/UILayoutBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "game/ui/Palette.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"

namespace trilane {

using engine::GameObject;
using engine::Vector2;
using nlohmann::json;

namespace {

constexpr int kMaxStyleDepth = 8;
// A button's label lies inside the button by this much on every side (canvas units).
constexpr float kLabelInset = 8;

struct NamedColor {
  const char* name;
  uint32_t rgb;
};
constexpr NamedColor kPalette[] = {
    {"ink", palette::kInk},         {"plum", palette::kPlum},       {"pink", palette::kPink},
    {"gold", palette::kGold},       {"cyan", palette::kCyan},       {"lavender", palette::kLavender},
    {"green", palette::kGreen},     {"muted", palette::kMuted},     {"warning", palette::kWarning},
    {"perfect", palette::kPerfect}, {"great", palette::kGreat},     {"miss", palette::kMiss},
    {"alert", palette::kAlert},     {"grape", palette::kGrape},     {"dusk", palette::kDusk},
    {"white", palette::kWhite},     {"black", 0x000000},
};

const std::map<std::string, engine::TextAnchor> kAlignments = {
    {"UpperLeft", engine::TextAnchor::UpperLeft},     {"UpperCenter", engine::TextAnchor::UpperCenter},
    {"UpperRight", engine::TextAnchor::UpperRight},   {"MiddleLeft", engine::TextAnchor::MiddleLeft},
    {"MiddleCenter", engine::TextAnchor::MiddleCenter}, {"MiddleRight", engine::TextAnchor::MiddleRight},
    {"LowerLeft", engine::TextAnchor::LowerLeft},     {"LowerCenter", engine::TextAnchor::LowerCenter},
    {"LowerRight", engine::TextAnchor::LowerRight},
};

// The keys each kind of section may have; any other is a fault (a typo would else be dropped).
using Keys = std::span<const std::string_view>;
constexpr std::string_view kFileKeys[] = {"about", "root", "children", "parts"};
constexpr std::string_view kRootKeys[] = {"about", "style", "image", "font", "button", "labelFont", "sprite", "text", "label"};
constexpr std::string_view kNodeKeys[] = {"about", "name",  "at",       "pos",    "size",  "anchorMin", "anchorMax", "pivot",
                            "fill",  "turn",  "style",    "image",  "font",  "button",    "labelFont", "sprite",
                            "text",  "label", "active",   "row",    "column", "repeat",   "children"};
constexpr std::string_view kStyleKeys[] = {"about", "extends", "image", "font", "button", "labelFont", "sprite"};
constexpr std::string_view kImageKeys[] = {"color", "alpha", "radius", "raycast", "fill", "fillAmount"};
constexpr std::string_view kButtonKeys[] = {"color", "alpha", "radius", "raycast", "fill", "fillAmount", "interactable"};
constexpr std::string_view kFontKeys[] = {"size", "color", "alpha", "bold", "align", "bestFit", "raycast"};
constexpr std::string_view kSpriteKeys[] = {"name", "color", "alpha"};
constexpr std::string_view kRepeatKeys[] = {"count", "step", "each"};
constexpr std::string_view kGroupKeys[] = {"spacing", "align"};

// One build: the layout's name for the log, its styles, and whether anything went wrong.
class LayoutBuild {
 public:
  // `styles` outlives the build.
  LayoutBuild(std::string name, const json& styles) : name_(std::move(name)), styles_(styles) {}

  bool ok() const { return ok_; }

  template <typename... Args>
  void Fault(std::string_view pattern, const Args&... args) {
    ok_ = false;
    engine::Log::Error("UILayout " + name_ + ": " + engine::Format(pattern, args...));
  }

  // Says each key of `section` (when an object) that is not one of `allowed`, once per build.
  void CheckKeys(const json& section, Keys allowed, const std::string& where) {
    if (!section.is_object()) return;
    for (const auto& [key, value] : section.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
      const std::string line = where + " has the unknown key \"" + key + "\"";
      if (said_.insert(line).second) Fault("{0}", line);
    }
  }
  void CheckFile(const json& layout) { CheckKeys(layout, kFileKeys, "the layout"); }

  // The root's own parts (an image behind the panel, say); its rectangle is the root's owner's.
  void Root(GameObject* root, const json& node) {
    if (!node.is_object()) return;
    CheckKeys(node, kRootKeys, "the root");
    CheckSections(node, "the root");
    Parts(root, Resolve(node, "root"), node, "root");
  }

  void Children(GameObject* parent, const json& node, const std::string& where) {
    if (!node.contains("children")) return;
    const json& children = node["children"];
    if (!children.is_array()) {
      Fault("\"children\" of {0} is not a list", where);
      return;
    }
    for (const json& child : children) Node(parent, child);
  }

  // The node's object (the first copy of a repeated one), or null when it could not be made.
  GameObject* Node(GameObject* parent, const json& raw) {
    if (!raw.is_object()) {
      Fault("a child of {0} is not an object", parent->name);
      return nullptr;
    }
    if (raw.contains("repeat")) return Repeat(parent, raw);
    const std::string name = raw.contains("name") && raw["name"].is_string() ? raw["name"].get<std::string>() : "";
    if (name.empty()) {
      Fault("a child of {0} has no name", parent->name);
      return nullptr;
    }
    if (copies_ == 0) {
      CheckKeys(raw, kNodeKeys, name);
      CheckSections(raw, name);
    }
    GameObject* object = GameObject::Create(name, parent);
    Place(object, raw);
    Parts(object, Resolve(raw, name), raw, name);
    Group(object, raw, name);
    Children(object, raw, name);
    if (raw.contains("active") && raw["active"].is_boolean() && !raw["active"].get<bool>()) object->SetActive(false);
    return object;
  }

 private:
  // "repeat": {"count": N, "step": [x, y]} makes N copies, the k-th moved by k steps; "each": a
  // list of changes, one copy per entry, merged over the node (an entry's "pos" places its copy). "{i}" (from 0) and "{n}" (from 1)
  // in any text of a copy become its number.
  GameObject* Repeat(GameObject* parent, const json& raw) {
    const json& rule = raw["repeat"];
    json base = raw;
    base.erase("repeat");
    const std::string where = base.contains("name") && base["name"].is_string() ? base["name"].get<std::string>()
                                                                              : parent->name;
    if (!rule.is_object()) {
      Fault("\"repeat\" of {0} is not an object", where);
      return nullptr;
    }
    const json each = rule.contains("each") ? rule["each"] : json::array();
    int count = rule.contains("count") && rule["count"].is_number_integer() ? rule["count"].get<int>()
                                                                             : static_cast<int>(each.size());
    if (!each.is_array() || count < 1 || count > 64 || (!each.empty() && count != static_cast<int>(each.size()))) {
      Fault("\"repeat\" of {0} wants a count of 1 to 64 or a list \"each\" of that many", where);
      return nullptr;
    }
    CheckKeys(rule, kRepeatKeys, "\"repeat\" of " + where);
    Vector2 step{0, 0};
    if (rule.contains("step") && !Pair(rule["step"], step)) Fault("\"step\" of {0} is not [x, y]", where);
    GameObject* first = nullptr;
    for (int k = 0; k < count; ++k) {
      json copy = base;
      if (!each.empty()) copy.merge_patch(each[static_cast<size_t>(k)]);
      Number(copy, k);
      // A copy's own "pos" (from its entry, else the node's) is where its steps start.
      Vector2 pos{0, 0};
      if (copy.contains("pos") && !Pair(copy["pos"], pos)) Fault("\"pos\" of {0} is not [x, y]", where);
      copy["pos"] = {pos.x + step.x * static_cast<float>(k), pos.y + step.y * static_cast<float>(k)};
      // The first copy's keys are checked as it is built; a later one adds only its entry's.
      if (k > 0 && !each.empty()) {
        const std::string entryName = copy.contains("name") && copy["name"].is_string() ? copy["name"].get<std::string>()
                                                                                        : where;
        CheckKeys(each[static_cast<size_t>(k)], kNodeKeys, entryName);
        CheckSections(each[static_cast<size_t>(k)], entryName);
      }
      if (k > 0) ++copies_;
      GameObject* made = Node(parent, copy);
      if (k > 0) --copies_;
      if (!first) first = made;
    }
    return first;
  }

  // The keys of a node's or a style's own sections.
  void CheckSections(const json& raw, const std::string& where) {
    const std::pair<const char*, Keys> sections[] = {{"image", kImageKeys},     {"button", kButtonKeys},
                                                     {"font", kFontKeys},       {"labelFont", kFontKeys},
                                                     {"sprite", kSpriteKeys},   {"row", kGroupKeys},
                                                     {"column", kGroupKeys}};
    for (const auto& [key, allowed] : sections)
      if (raw.contains(key)) CheckKeys(raw[key], allowed, "\"" + std::string(key) + "\" of " + where);
  }

  // "row" or "column": the children are laid out in a line, "spacing" apart, aligned by "align"
  // (default MiddleLeft for a row, UpperCenter for a column), at their own sizes.
  void Group(GameObject* object, const json& raw, const std::string& where) {
    for (const char* kind : {"row", "column"}) {
      if (!raw.contains(kind)) continue;
      const json& g = raw[kind];
      if (!g.is_object()) {
        Fault("\"{0}\" of {1} is not an object", kind, where);
        continue;
      }
      const bool row = std::string(kind) == "row";
      engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
      if (row)
        group = object->AddComponent<engine::HorizontalLayoutGroup>();
      else
        group = object->AddComponent<engine::VerticalLayoutGroup>();
      group->spacing = Num(g, "spacing", 0);
      group->childForceExpandWidth = false;
      group->childForceExpandHeight = false;
      const std::string align = Str(g, "align");
      auto a = kAlignments.find(align.empty() ? (row ? "MiddleLeft" : "UpperCenter") : align);
      if (a == kAlignments.end())
        Fault("{0} has the alignment \"{1}\"", where, align);
      else
        group->childAlignment = a->second;
    }
  }

 public:
  // A named part of the layout ("parts": {"name": node}) made under `parent`.
  GameObject* Part(GameObject* parent, const json& layout, const std::string& part) {
    if (!layout.is_object() || !layout.contains("parts") || !layout["parts"].is_object() ||
        !layout["parts"].contains(part)) {
      Fault("there is no part \"{0}\"", part);
      return nullptr;
    }
    json node = layout["parts"][part];
    if (node.is_object() && !node.contains("name")) node["name"] = part;
    return Node(parent, node);
  }

 private:

  static void Number(json& node, int k) {
    if (node.is_string()) {
      std::string s = node.get<std::string>();
      for (auto [mark, value] : {std::pair{"{i}", k}, std::pair{"{n}", k + 1}})
        for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
          s.replace(at, 3, std::to_string(value));
      node = s;
    } else if (node.is_structured()) {
      for (auto& item : node) Number(item, k);
    }
  }

  bool Pair(const json& v, Vector2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }

  // Where the object lies in its parent: "fill" (an inset on every side, the default), "at" (a
  // point of the parent that is also the object's pivot, with "pos" and "size"), or "anchorMin",
  // "anchorMax" and "pivot" with "pos" and "size" (anchors that stretch); "turn" turns it
  // counter-clockwise by that many degrees about its pivot.
  void Place(GameObject* object, const json& raw) {
    engine::RectTransform* rect = engine::RectTransform::Require(object);
    Vector2 pos{0, 0}, size{0, 0};
    if (raw.contains("pos") && !Pair(raw["pos"], pos)) Fault("\"pos\" of {0} is not [x, y]", object->name);
    if (raw.contains("size") && !Pair(raw["size"], size)) Fault("\"size\" of {0} is not [w, h]", object->name);
    if (raw.contains("at")) {
      Vector2 at;
      if (!Pair(raw["at"], at)) {
        Fault("\"at\" of {0} is not [x, y]", object->name);
        at = {0.5f, 0.5f};
      }
      rect->SetAnchors(at, at);
      rect->SetPivot(at);
      rect->SetSizeDelta(size);
      rect->SetAnchoredPosition(pos);
    } else if (raw.contains("anchorMin") || raw.contains("anchorMax")) {
      Vector2 lo{0, 0}, hi{1, 1}, pivot{0.5f, 0.5f};
      if ((raw.contains("anchorMin") && !Pair(raw["anchorMin"], lo)) ||
          (raw.contains("anchorMax") && !Pair(raw["anchorMax"], hi)) ||
          (raw.contains("pivot") && !Pair(raw["pivot"], pivot)))
        Fault("the anchors or pivot of {0} are not [x, y]", object->name);
      rect->SetAnchors(lo, hi);
      rect->SetPivot(pivot);
      rect->SetSizeDelta(size);
      rect->SetAnchoredPosition(pos);
    } else {
      float inset = 0;
      if (raw.contains("fill")) {
        if (raw["fill"].is_number())
          inset = raw["fill"].get<float>();
        else
          Fault("\"fill\" of {0} is not a number", object->name);
      }
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetPivot({0.5f, 0.5f});
      rect->SetOffsetMin({inset, inset});
      rect->SetOffsetMax({-inset, -inset});
    }
    if (raw.contains("turn")) {
      if (raw["turn"].is_number())
        object->transform.localRotationZ = raw["turn"].get<float>();
      else
        Fault("\"turn\" of {0} is not a number of degrees", object->name);
    }
  }

  // The node's parts: its styles in order, then its own "image", "font", "button" and
  // "labelFont" over them.
  json Resolve(const json& raw, const std::string& where) {
    json parts = json::object();
    if (raw.contains("style")) {
      const json& style = raw["style"];
      std::vector<std::string> names;
      if (style.is_string()) names.push_back(style.get<std::string>());
      else if (style.is_array())
        for (const json& s : style)
          if (s.is_string()) names.push_back(s.get<std::string>());
      if (names.empty()) Fault("\"style\" of {0} is not a name or a list of names", where);
      for (const std::string& n : names) parts.merge_patch(Style(n, where, 0));
    }
    // A node's own picture replaces its style's; "" takes the style's picture off.
    if (raw.contains("sprite")) parts["sprite"] = raw["sprite"];
    for (const char* key : {"image", "font", "button", "labelFont"})
      if (raw.contains(key)) {
        if (raw[key].is_object()) {
          if (!parts.contains(key)) parts[key] = json::object();
          parts[key].merge_patch(raw[key]);
        } else {
          Fault("\"{0}\" of {1} is not an object", key, where);
        }
      }
    return parts;
  }

  json Style(const std::string& name, const std::string& where, int depth) {
    if (!styles_.contains(name) || !styles_.at(name).is_object()) {
      Fault("{0} wears the style \"{1}\", which the style sheet does not have", where, name);
      return json::object();
    }
    json style = styles_.at(name);
    CheckKeys(style, kStyleKeys, "the style \"" + name + "\"");
    CheckSections(style, "the style \"" + name + "\"");
    json out = json::object();
    if (style.contains("extends") && style["extends"].is_string()) {
      if (depth >= kMaxStyleDepth)
        Fault("the style \"{0}\" extends others more than {1} deep (a loop?)", name, kMaxStyleDepth);
      else
        out = Style(style["extends"].get<std::string>(), where, depth + 1);
    }
    style.erase("extends");
    style.erase("about");
    out.merge_patch(style);
    return out;
  }

  engine::Color Colour(const json& part, const std::string& where, engine::Color fallback) {
    float alpha = part.contains("alpha") && part["alpha"].is_number() ? part["alpha"].get<float>() : fallback.a;
    if (!part.contains("color")) return {fallback.r, fallback.g, fallback.b, alpha};
    engine::Color c;
    const std::string name = part["color"].is_string() ? part["color"].get<std::string>() : "";
    if (!UILayoutBuilder::PaletteColor(name, alpha, c)) {
      Fault("{0} has the colour \"{1}\", which is neither a palette role nor #rrggbb", where, name);
      return {fallback.r, fallback.g, fallback.b, alpha};
    }
    return c;
  }

  static float Num(const json& part, const char* key, float fallback) {
    return part.contains(key) && part[key].is_number() ? part[key].get<float>() : fallback;
  }
  static bool Flag(const json& part, const char* key, bool fallback) {
    return part.contains(key) && part[key].is_boolean() ? part[key].get<bool>() : fallback;
  }
  static std::string Str(const json& raw, const char* key) {
    return raw.contains(key) && raw[key].is_string() ? raw[key].get<std::string>() : std::string();
  }

  engine::Image* AddImage(GameObject* object, const json& part, const std::string& where, float radius) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = Colour(part, where, engine::Color::Hex(palette::kWhite, 1));
    image->cornerRadius = Num(part, "radius", radius);
    if (part.contains("radius") && part["radius"].is_string()) {
      // "round": half the shorter side of the rectangle as built, so the ends are half circles at
      // the size the layout gives; an object resized later keeps this radius.
      const engine::Rect r = engine::RectTransform::Require(object)->rect();
      if (part["radius"].get<std::string>() == "round")
        image->cornerRadius = std::min(r.width, r.height) / 2;
      else
        Fault("{0} has the radius \"{1}\" (a number or \"round\")", where, part["radius"].get<std::string>());
    }
    image->raycastTarget = Flag(part, "raycast", true);
    const std::string fill = Str(part, "fill");
    if (!fill.empty()) {
      image->type = engine::Image::Type::Filled;
      if (fill == "horizontal") {
        image->fillMethod = engine::Image::FillMethod::Horizontal;
        image->fillOrigin = engine::Image::FillOrigin::Left;
      } else if (fill == "vertical") {
        image->fillMethod = engine::Image::FillMethod::Vertical;
        image->fillOrigin = engine::Image::FillOrigin::Bottom;
      } else if (fill == "radial") {
        image->fillMethod = engine::Image::FillMethod::Radial360;
        image->fillOrigin = engine::Image::FillOrigin::Top;
      } else {
        Fault("{0} has the fill \"{1}\" (horizontal, vertical or radial)", where, fill);
      }
      image->fillAmount = Num(part, "fillAmount", 1);
    }
    return image;
  }

  engine::Text* AddText(GameObject* object, const json& part, const std::string& text, const std::string& where) {
    auto* t = object->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = Num(part, "size", 40);
    t->color = Colour(part, where, engine::Color::Hex(palette::kWhite, 1));
    const std::string align = Str(part, "align");
    auto a = kAlignments.find(align.empty() ? "MiddleCenter" : align);
    if (a == kAlignments.end())
      Fault("{0} has the alignment \"{1}\"", where, align);
    else
      t->alignment = a->second;
    t->fontStyle = Flag(part, "bold", false) ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    t->raycastTarget = Flag(part, "raycast", false);
    if (part.contains("bestFit")) {
      Vector2 range;
      if (Pair(part["bestFit"], range)) {
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = range.x;
        t->resizeTextMaxSize = range.y;
      } else {
        Fault("\"bestFit\" of {0} is not [smallest, largest]", where);
      }
    }
    return t;
  }

  // "sprite": the picture of the catalogue the object's surface draws (its image, or its
  // button's), tinted by the surface's colour, or by the colour given with it: {"name": "ui/coin",
  // "color": "white"} for a picture in its own colours. Without the picture (a build without art,
  // a name the catalogue lacks, which the catalogue logs) the surface keeps its own drawn shape
  // and colour. "" or null: no picture.
  // Null `image`: only the value is checked.
  void Picture(engine::Image* image, const json& sprite, const std::string& where) {
    std::string name;
    const json* tint = nullptr;
    if (sprite.is_string()) {
      name = sprite.get<std::string>();
    } else if (sprite.is_object() && sprite.contains("name") && sprite["name"].is_string()) {
      name = sprite["name"].get<std::string>();
      tint = &sprite;
    } else if (!sprite.is_null()) {
      Fault("\"sprite\" of {0} is neither a picture's name nor an object with its \"name\"", where);
      return;
    }
    if (name.empty() || !image || !image->UseSprite(name)) return;
    if (tint && (tint->contains("color") || tint->contains("alpha"))) image->color = Colour(*tint, where, image->color);
  }

  // Whether the parts name a picture (a node that only names one is an image of it).
  static bool NamesPicture(const json& parts) {
    if (!parts.contains("sprite")) return false;
    const json& s = parts["sprite"];
    return (s.is_string() && !s.get<std::string>().empty()) || s.is_object();
  }

  // An image, a text, or a button with its label, as the parts ask; a picture on its surface.
  void Parts(GameObject* object, const json& parts, const json& raw, const std::string& where) {
    engine::Image* surface = nullptr;
    if (parts.contains("button")) {
      surface = AddImage(object, parts["button"], where, 36);
      auto* button = object->AddComponent<engine::Button>();
      button->interactable = Flag(parts["button"], "interactable", true);
      const std::string label = Str(raw, "label");
      if (!label.empty()) {
        GameObject* text = GameObject::Create(object->name + "Text", object);
        Place(text, json{{"fill", kLabelInset}});
        json font = parts.contains("labelFont") ? parts["labelFont"] : json::object();
        if (!font.contains("bold")) font["bold"] = true;
        AddText(text, font, label, where);
      }
    } else {
      if (raw.contains("label")) Fault("{0} has a \"label\" but no button to carry it", where);
      if (parts.contains("image") || NamesPicture(parts))
        surface = AddImage(object, parts.contains("image") ? parts["image"] : json::object(), where, 0);
    }
    if (parts.contains("sprite")) Picture(surface, parts["sprite"], where);
    if (parts.contains("font") || raw.contains("text")) {
      AddText(object, parts.contains("font") ? parts["font"] : json::object(), Str(raw, "text"), where);
    }
  }

  std::string name_;
  const json& styles_;
  bool ok_ = true;
  // The unknown-key faults said so far (a style worn by many nodes says its own once).
  std::set<std::string> said_;
  // Above 0 while a repeated node's later copies are built: their keys are the first copy's.
  int copies_ = 0;
};

void Collect(GameObject* object, std::map<std::string, std::vector<GameObject*>>& byName) {
  for (auto& child : object->children()) {
    if (child->isDestroyed()) continue;
    byName[child->name].push_back(child.get());
    Collect(child.get(), byName);
  }
}

size_t shippedParses = 0;

json Parse(std::string_view text) { return json::parse(text.begin(), text.end(), nullptr, false); }

// A shipped file, parsed once for the life of the program (the files never change while it runs);
// a discarded value when it is missing or broken.
const json& ShippedJson(const std::string& name) {
  static std::map<std::string, json, std::less<>> parsed;
  auto found = parsed.find(name);
  if (found == parsed.end()) {
    ++shippedParses;
    found = parsed.emplace(name, Parse(ShippedLayoutText(name))).first;
  }
  return found->second;
}

// The "styles" of a style sheet; empty when it has none.
const json& StylesOf(const json& sheet) {
  static const json none = json::object();
  return sheet.is_object() && sheet.contains("styles") && sheet["styles"].is_object() ? sheet["styles"] : none;
}

bool Bind(LayoutBuild& build, GameObject* root, const UILayoutBinding::Entries& entries);

bool BuildParsed(const std::string& name, const json& layout, const json& sheet, GameObject* root,
                 UILayoutBinding& binding) {
  if (!root) {
    engine::Log::Errorf("UILayout {0}: no root object to build under", name);
    return false;
  }
  LayoutBuild build(name, StylesOf(sheet));
  if (!sheet.is_object() || !sheet.contains("styles")) build.Fault("the style sheet is not valid JSON with \"styles\"");
  if (!layout.is_object()) {
    build.Fault("the layout is not valid JSON (an object)");
  } else {
    build.CheckFile(layout);
    if (layout.contains("root")) build.Root(root, layout["root"]);
    build.Children(root, layout, "the root");
  }
  const bool bound = Bind(build, root, binding.entries());
  return build.ok() && bound;
}

}  // namespace

bool UILayoutBuilder::PaletteColor(const std::string& name, float alpha, engine::Color& out) {
  if (name.size() == 7 && name[0] == '#') {
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
      const char c = name[i];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      rgb = rgb * 16 + static_cast<uint32_t>(digit);
    }
    out = engine::Color::Hex(rgb, alpha);
    return true;
  }
  for (const NamedColor& c : kPalette)
    if (name == c.name) {
      out = engine::Color::Hex(c.rgb, alpha);
      return true;
    }
  return false;
}

bool UILayoutBuilder::Build(const std::string& name, GameObject* root, UILayoutBinding& binding) {
  const std::string_view text = ShippedLayoutText(name);
  if (text.empty()) {
    engine::Log::Errorf("UILayout {0}: no such layout is built into the program (content/ui/{0}.json)", name);
    return false;
  }
  return BuildParsed(name, ShippedJson(name), ShippedJson("styles"), root, binding);
}

size_t UILayoutBuilder::ShippedFilesParsed() { return shippedParses; }

namespace {
bool Bind(LayoutBuild& build, GameObject* root, const UILayoutBinding::Entries& entries) {
  bool bound = true;
  std::map<std::string, std::vector<GameObject*>> byName;
  if (root) {
    byName[root->name].push_back(root);
    Collect(root, byName);
  }
  for (const UILayoutBinding::Entry& e : entries) {
    auto found = byName.find(e.name);
    const size_t n = found == byName.end() ? 0 : found->second.size();
    if (n == 0) {
      build.Fault("the field {0} has no object of that name", e.name);
      bound = false;
    } else if (e.count > 0 && n != static_cast<size_t>(e.count)) {
      build.Fault("the field {0} wants {1} objects of that name and there are {2}", e.name, e.count, n);
      bound = false;
    } else if (!e.fill(found->second)) {
      build.Fault("the object {0} lacks the part its field wants (an image, a text, a button?)", e.name);
      bound = false;
    }
  }
  return bound;
}
}  // namespace

GameObject* UILayoutBuilder::BuildPart(const std::string& name, const std::string& part, GameObject* parent,
                                       UILayoutBinding& binding) {
  LayoutBuild build(name, StylesOf(ShippedJson("styles")));
  if (!parent) {
    build.Fault("no parent to build the part \"{0}\" under", part);
    return nullptr;
  }
  const json& layout = ShippedJson(name);
  GameObject* made = build.Part(parent, layout, part);
  Bind(build, made, binding.entries());
  return made;
}

bool UILayoutBuilder::BuildText(const std::string& name, std::string_view layoutText, std::string_view stylesText,
                                GameObject* root, UILayoutBinding& binding) {
  return BuildParsed(name, Parse(layoutText), Parse(stylesText), root, binding);
}

}  // namespace trilane
