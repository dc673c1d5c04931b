// One line of text in the 3D scene that always faces the camera (price tags, level signs,
// cage counters). `fontSize` is the height of a line in world units.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

enum class TextAlignment : uint8_t { Left, Center, Right };

class TextMesh : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 0.5f;
  TextAlignment alignment = TextAlignment::Center;

  void SetText(const std::string& s) { text = s; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int32_t renderSlot_ = -1;
};
