// Authored names of the tween option enums.
#include "Engine/Tween/TweenOptions.h"

#include "Engine/Reflect/Registry.h"

// Lists the authored names of the three option enums beside their values; a new enum value needs
// its entry here to have a name.
WK_ENUM(LoopType,
        {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
WK_ENUM(RotateMode, {{"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360}});
WK_ENUM(AxisConstraint, {{"None", AxisConstraint::None},
                         {"X", AxisConstraint::X},
                         {"Y", AxisConstraint::Y},
                         {"Z", AxisConstraint::Z}});
