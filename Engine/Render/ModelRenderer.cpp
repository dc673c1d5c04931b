// ModelRenderer: building the part tree and whole-model material swaps.
#include "Engine/Render/ModelRenderer.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Model.h"
#include "Engine/Render/PartAttachment.h"
#include "Engine/Render/Renderer.h"

// Gives an object the part tree of its model and keeps a list of the tree's mesh renderers for
// whole-model material swaps. Awake either adopts a child that already carries the root part's
// name or builds the tree, then hangs the attachments, which look up their parts through root_.
// SetModel covers a model that arrives after Awake. An override set before the parts exist is kept
// in override_ and applied once SetModel has built them.
WK_REGISTER(ModelRenderer, Component) {
  t.Field("model", &ModelRenderer::model);
  t.Field("castShadow", &ModelRenderer::castShadow);
}

namespace {

// Depth-first, testing a node before its children, so among parts with the same name the first one
// in that order wins.
Transform* FindIn(Transform* t, std::string_view name) {
  if (t->gameObject()->name() == name) return t;
  for (Transform* c : t->children())
    if (Transform* found = FindIn(c, name)) return found;
  return nullptr;
}

}  // namespace

void ModelRenderer::Awake() {
  if (!model || model->parts.empty()) return;
  bool adopted = false;
  for (Transform* c : transform()->children())
    if (c->gameObject()->name() == model->parts[0].name) {
      Adopt(c);
      adopted = true;
      break;
    }
  if (!adopted) Build();
  HangAttachments();
}

void ModelRenderer::HangAttachments() {
  // Tools and packs below wait inactive until used; hanging them now keeps the move (and the
  // part's child list growing) out of the frame that first shows them.
  std::vector<PartAttachment*> attachments;
  gameObject()->GetComponentsInChildren(attachments, true);
  for (PartAttachment* a : attachments) a->AttachTo(this);
}

void ModelRenderer::SetModel(Model* m) {
  model = m;
  // Parts that exist are not rebuilt: with root_ set, only the model pointer changes.
  if (root_ || !m || m->parts.empty() || !gameObject()->activeInHierarchy()) return;
  Build();
  if (override_) SetMaterial(override_);
}

void ModelRenderer::Build() {
  World& w = *world();
  std::vector<GameObject*> made(model->parts.size(), nullptr);
  for (size_t i = 0; i < model->parts.size(); ++i) {
    const ModelPart& p = model->parts[i];
    // Relies on parents being stored before their children: made[p.parent] is still null if the
    // parent's index is not below i. Parents -1, 0, 1 give a chain under this object.
    Transform* parent = p.parent < 0 ? transform() : made[static_cast<size_t>(p.parent)]->transform();
    // Unbuilt until the whole tree exists, so the parts start with their fields set.
    GameObject* obj = w.CreateUnbuilt(p.name, parent);
    obj->SetLayer(gameObject()->layer());
    obj->transform()->SetLocalPosition(p.position);
    obj->transform()->SetLocalEulerAngles(p.rotation);
    if (p.shape != PrimitiveShape::None) {
      auto* mr = obj->AddComponent<MeshRenderer>();
      mr->mesh = p.shape;
      mr->size = p.size;
      mr->center = p.center;
      mr->color = p.color;
      mr->material = p.material;
    }
    made[i] = obj;
  }
  root_ = made[0]->transform();
  // Only the first part is handed over, so the other parts have to descend from it.
  w.FinishBuild(made[0]);
  renderers_.clear();
  // Collected from the tree as it stands now; meshes hung on a part afterwards are not in the
  // list, and SetMaterial does not reach them.
  made[0]->GetComponentsInChildren(renderers_, true);
}

void ModelRenderer::Adopt(Transform* existing) {
  root_ = existing;
  renderers_.clear();
  existing->gameObject()->GetComponentsInChildren(renderers_, true);
}

void ModelRenderer::SetMaterial(const Material* m) {
  override_ = m;
  for (MeshRenderer* r : renderers_) r->SetOverride(m);
}

Transform* ModelRenderer::FindPart(std::string_view name) const {
  return root_ ? FindIn(root_, name) : nullptr;
}

void ModelRenderer::OnEnable() { world()->Service<Renderer>().Track(this); }

void ModelRenderer::OnDisable() {
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}
