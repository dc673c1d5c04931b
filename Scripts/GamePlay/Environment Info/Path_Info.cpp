// Path_Info and DoublePath_Info.
#include "GamePlay/Environment Info/Path_Info.h"

#include "Engine/Reflect/Registry.h"
#include "Tags.h"

// Keeps a queue point's tag, walker and distance in step through Configure, with the tag deciding
// whether the stored distance counts.
WK_REGISTER(Path_Info, Component) {
  t.Field("Occupied", &Path_Info::Occupied);
  t.Field("_LockSystem", &Path_Info::_LockSystem);
  t.Field("MinimumDistance", &Path_Info::MinimumDistance).Min(0);
  t.Field("CurrentCustomer", &Path_Info::CurrentCustomer);
}

WK_REGISTER(DoublePath_Info, void) {
  t.Field("path_Infos", &DoublePath_Info::path_Infos);
}

float Path_Info::Get_MinimumDistance() const {
  return gameObject()->CompareTag(Tags::Untagged) ? 1.0f : MinimumDistance;
}

// Occupied is left alone here. After Configure(true, walker, 2.5) Get_MinimumDistance reads 2.5;
// after a release it reads 1 whatever distance is stored.
void Path_Info::Configure(bool MakeItBusy, GameObject* Customer, float distance) {
  gameObject()->SetTag(MakeItBusy ? Tags::Busy : Tags::Untagged);
  CurrentCustomer = Customer;
  MinimumDistance = distance;
}
