// Registration of OnEnableDisable.
#include "OnEnableDisable.h"

// Exposes both call lists under their member names for authoring.
WK_REGISTER(OnEnableDisable, Component) {
  t.Field("OnEnableAction", &OnEnableDisable::OnEnableAction);
  t.Field("OnDisableAction", &OnEnableDisable::OnDisableAction);
}
