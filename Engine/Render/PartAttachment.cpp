// PartAttachment.
#include "Engine/Render/PartAttachment.h"

#include "Engine/Core/Log.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ModelRenderer.h"

// Moves its object under a named model part, once. The model calls AttachTo while hanging its
// attachments, and Start tries again for an object still unattached, warning if that fails too.
WK_REGISTER(PartAttachment, Component) { t.Field("part", &PartAttachment::part); }

void PartAttachment::Start() {
  if (attached_) return;
  const Transform* parent = transform()->parent();
  ModelRenderer* model = parent ? parent->gameObject()->GetComponentInParent<ModelRenderer>() : nullptr;
  if (!AttachTo(model))
    Log::Warning("PartAttachment on '%s': no model part '%s' above it", gameObject()->name().c_str(),
                 part.c_str());
}

bool PartAttachment::AttachTo(const ModelRenderer* model) {
  if (attached_) return true;
  const Transform* parent = transform()->parent();
  // A model's search can also find attachments that belong to another model nested below it; the
  // nearest-model test leaves those to their own model.
  if (!model || !parent || parent->gameObject()->GetComponentInParent<ModelRenderer>() != model) return false;
  Transform* target = model->FindPart(part);
  if (!target) return false;
  // The local pose is saved before the parent changes and written back after, so the authored
  // numbers hold relative to the part.
  const Vec3 p = transform()->localPosition();
  const Quat r = transform()->localRotation();
  const Vec3 s = transform()->localScale();
  transform()->SetParent(target, false);
  transform()->SetLocalPosition(p);
  transform()->SetLocalRotation(r);
  transform()->SetLocalScale(s);
  attached_ = true;
  return true;
}
