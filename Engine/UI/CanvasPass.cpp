// CanvasPass: one batch over every canvas of World::Current().
#include "Engine/UI/CanvasPass.h"

#include "Engine/Core/World.h"
#include "Engine/UI/UIBatch.h"
#include "Engine/UI/UISystem.h"

// Runs the UI system's draw between Begin and End of the shared batch. The count is zeroed first,
// so a frame without a world, UI system or canvas reports 0 draw calls.
CanvasPass& CanvasPass::Instance() {
  static CanvasPass pass;
  return pass;
}

void CanvasPass::DrawScreen(int width, int height) {
  drawCalls_ = 0;
  World* world = World::Current();
  UISystem* ui = world ? world->FindService<UISystem>() : nullptr;
  if (!ui || ui->canvases().empty()) return;
  UIBatch& batch = UIBatch::Shared();
  batch.Begin(width, height);
  ui->Draw(batch, width, height);
  batch.End();
  drawCalls_ = batch.drawCalls();
}
