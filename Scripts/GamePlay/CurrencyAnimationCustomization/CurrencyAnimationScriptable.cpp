// Registration of the pickup-flight timings asset.
#include "GamePlay/CurrencyAnimationCustomization/CurrencyAnimationScriptable.h"

#include "Engine/Reflect/Registry.h"

// Publishes the three duration and ease pairs to the reflection registry, with a minimum of 0 on
// the durations. The field strings are separate from the C++ names, so renaming a member does not
// rename its field.
WK_REGISTER(CurrencyAnimationScriptable, ScriptableObject) {
  t.Field("collection_Duration", &CurrencyAnimationScriptable::collection_Duration).Min(0);
  t.Field("collectioin_Ease", &CurrencyAnimationScriptable::collectioin_Ease);
  t.Field("blast_Duration", &CurrencyAnimationScriptable::blast_Duration).Min(0);
  t.Field("blast_Ease", &CurrencyAnimationScriptable::blast_Ease);
  t.Field("Currency_Submit_Duration", &CurrencyAnimationScriptable::Currency_Submit_Duration).Min(0);
  t.Field("Currency_Submit_Ease", &CurrencyAnimationScriptable::Currency_Submit_Ease);
}
