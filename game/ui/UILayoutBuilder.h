#pragma once
// The one builder of panel layouts. A layout file (content/ui/<name>.json, built into the program
// so that a damaged content folder cannot take a screen away) describes a panel's objects as a
// tree: names, rectangles (anchors, pivot, position, size, in canvas design units of the
// 1080 × 1920 canvas), the named style each one wears (content/ui/styles.json) and its texts.
// The builder makes the objects under a root the panel gives, then fills the panel's fields
// from the objects of those names (UILayoutBinding). docs/ui-layout.md is the file format;
// docs/style-guide.md the styles every panel uses.
//
// Faults (a file that is missing or is not valid JSON, an unknown style or colour, a field whose
// object is missing, repeated or lacks the part the field wants) are each logged as one line
// naming the layout and what is wrong, and make Build answer false; what could be built stays,
// and unbound fields stay null. Main thread only.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"

namespace trilane {

// The fields of a panel that a layout fills, each by the name of its object (the field's own
// name: TRILANE_BIND(binding, playButton) binds the field playButton to the object
// "playButton"). A field wants its object's component of its type, or the object itself.
class UILayoutBinding {
 public:
  // Exactly one object of that name under the root.
  template <typename T>
  UILayoutBinding& Bind(std::string name, T*& field) {
    entries_.push_back({std::move(name), false, 1, [&field](const std::vector<engine::GameObject*>& found) {
                          field = Part<T>(found.front());
                          return field != nullptr;
                        }});
    return *this;
  }
  // Every object of that name, in the order they are drawn (at least one).
  template <typename T>
  UILayoutBinding& BindAll(std::string name, std::vector<T*>& field) {
    entries_.push_back({std::move(name), true, 0, [&field](const std::vector<engine::GameObject*>& found) {
                          field.clear();
                          for (engine::GameObject* o : found) field.push_back(Part<T>(o));
                          for (T* part : field)
                            if (!part) return false;
                          return true;
                        }});
    return *this;
  }
  // Exactly N objects of that name, in the order they are drawn.
  template <typename T, size_t N>
  UILayoutBinding& BindAll(std::string name, std::array<T*, N>& field) {
    entries_.push_back({std::move(name), true, static_cast<int>(N),
                        [&field](const std::vector<engine::GameObject*>& found) {
                          bool all = true;
                          for (size_t i = 0; i < N; ++i) all = (field[i] = Part<T>(found[i])) != nullptr && all;
                          return all;
                        }});
    return *this;
  }

  // One field: the name of its objects, how many it wants, and how it takes them (false when
  // one lacks the part the field wants).
  struct Entry {
    std::string name;
    bool many = false;
    int count = 1;  // objects wanted; 0: any number from one on
    std::function<bool(const std::vector<engine::GameObject*>&)> fill;
  };
  using Entries = std::vector<Entry>;
  const Entries& entries() const { return entries_; }

 private:
  template <typename T>
  static T* Part(engine::GameObject* object) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return object;
    else
      return object->GetComponent<T>();
  }
  Entries entries_;
};

#define TRILANE_BIND(binding, field) (binding).Bind(#field, field)

class UILayoutBuilder {
 public:
  // Builds the shipped layout `name` with the shipped styles under `root`, then binds.
  static bool Build(const std::string& name, engine::GameObject* root, UILayoutBinding& binding);
  // The same from texts: a layout and a style sheet (for tests and for checking a file).
  static bool BuildText(const std::string& name, std::string_view layoutText, std::string_view stylesText,
                        engine::GameObject* root, UILayoutBinding& binding);
  // Builds the part `part` of the shipped layout `name` (its "parts" section: pieces a panel
  // makes while it runs, a flying coin or a heart) under `parent` and binds `binding` within it
  // (the part's own object by its name too). The part's object, or null (logged) without one.
  static engine::GameObject* BuildPart(const std::string& name, const std::string& part, engine::GameObject* parent,
                                       UILayoutBinding& binding);
  // How many shipped files (layouts, the style sheet) have been parsed: each once, on first use.
  static size_t ShippedFilesParsed();
  // A colour of the palette by its role ("plum", "gold"), or "#rrggbb"; false when unknown.
  static bool PaletteColor(const std::string& name, float alpha, engine::Color& out);
};

// The layout files built into the program, by name (content/ui/<name>.json without ".json");
// empty when there is none of that name.
std::string_view ShippedLayoutText(std::string_view name);
// The names of every layout file built into the program ("styles" among them).
std::vector<std::string_view> ShippedLayoutNames();

}  // namespace trilane
