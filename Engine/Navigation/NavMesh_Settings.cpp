// Scene navigation settings: registration of the authored fields.
#include "Engine/Navigation/NavMesh_Settings.h"

#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Reflect/Registry.h"

// Offers this component to the navigation system as the scene's settings while it is enabled, and
// withdraws it on disable. The system receives a pointer to the component, so ClearSettings has to
// run before system_ is dropped.
void NavMesh_Settings::OnEnable() {
  system_ = &world()->Service<NavigationSystem>();
  system_->SetSettings(this);
}

void NavMesh_Settings::OnDisable() {
  if (system_) system_->ClearSettings(this);
  system_ = nullptr;
}

// Ties each partition value to a name; a value added to the enum needs its own entry here.
WK_ENUM(NavMeshPartition, {{"Watershed", NavMeshPartition::Watershed},
                           {"Monotone", NavMeshPartition::Monotone},
                           {"Layers", NavMeshPartition::Layers}});

// The first fourteen fields are inherited from NavMeshBuildSettings and the last three belong to
// this class. Nothing gathers them automatically, so a new build value needs a line here too.
WK_REGISTER(NavMesh_Settings, Component) {
  t.Field("cellSize", &NavMesh_Settings::cellSize);
  t.Field("cellHeight", &NavMesh_Settings::cellHeight);
  t.Field("agentRadius", &NavMesh_Settings::agentRadius);
  t.Field("agentHeight", &NavMesh_Settings::agentHeight);
  t.Field("agentMaxClimb", &NavMesh_Settings::agentMaxClimb);
  t.Field("agentMaxSlope", &NavMesh_Settings::agentMaxSlope);
  t.Field("regionMinSize", &NavMesh_Settings::regionMinSize);
  t.Field("regionMergeSize", &NavMesh_Settings::regionMergeSize);
  t.Field("edgeMaxLength", &NavMesh_Settings::edgeMaxLength);
  t.Field("edgeMaxError", &NavMesh_Settings::edgeMaxError);
  t.Field("vertsPerPoly", &NavMesh_Settings::vertsPerPoly);
  t.Field("detailSampleDistance", &NavMesh_Settings::detailSampleDistance);
  t.Field("detailSampleMaxError", &NavMesh_Settings::detailSampleMaxError);
  t.Field("partition", &NavMesh_Settings::partition);
  t.Field("maxAgentRadius", &NavMesh_Settings::maxAgentRadius);
  t.Field("agentCapacity", &NavMesh_Settings::agentCapacity);
  t.Field("destinationSearchRadius", &NavMesh_Settings::destinationSearchRadius);
}
