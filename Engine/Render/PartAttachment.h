// Hangs its object on a named part of the model above it (a tool in the keeper's hand, a
// backpack on its back), so the object follows that part's animation. The object's authored
// local pose becomes its pose relative to the part.
#pragma once

#include <string>

#include "Engine/Core/Component.h"

class ModelRenderer;

class PartAttachment : public Component {
 public:
  // The model above hangs its attachments when it builds its parts, inactive ones included, so
  // a tool taken up for the first time during play is already in place. An attachment the
  // model did not reach (added later) moves at its first frame.
  void Start() override;
  // Hangs the object on `model`'s part when `model` is the nearest model above it; true once
  // it hangs there.
  bool AttachTo(const ModelRenderer* model);

  std::string part;
  bool attached() const { return attached_; }

 private:
  bool attached_ = false;
};
