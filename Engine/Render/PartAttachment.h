// Hangs its object on a named part of the model above it (a tool in the keeper's hand, a
// backpack on its back), so the object follows that part's animation. The object's authored
// local pose becomes its pose relative to the part.
#pragma once

#include <string>

#include "Engine/Core/Component.h"

class PartAttachment : public Component {
 public:
  // Parts exist once the model has been created, so the move happens at the first frame.
  void Start() override;

  std::string part;
  bool attached() const { return attached_; }

 private:
  bool attached_ = false;
};
