#pragma once
// What a themed surface is drawn with: a picture (a sprite of the catalogue, or none for a plain
// fill), a colour, and named numbers and colours that effects animate ("_Scale", "_Emission",
// "_Blend", "_Percent", "_Angle", "_Width", "_ShineColor"). Renderers share a material through a
// shared_ptr, so an effect driving one material changes every surface wearing it; an object
// that must shine alone takes a copy (ImageShineMaterialAnimation).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace trilane {

class Material {
 public:
  std::string name;
  std::string sprite;  // empty: a plain fill in `color`
  engine::Color color;

  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property, float otherwise) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
  void SetColor(const std::string& property, engine::Color value) { colors_[property] = value; }
  engine::Color GetColor(const std::string& property, engine::Color otherwise) const;

  std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, engine::Color> colors_;
};

// The materials of one theme's look for one list of renderers: the i-th goes to the i-th renderer.
struct MaterialList {
  std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace trilane
