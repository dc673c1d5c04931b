// Registration of the Material asset.
#include "Engine/Render/Material.h"

#include "Engine/Reflect/Registry.h"

WK_REGISTER(Material, Asset) {
  t.Field("color", &Material::color);
  t.Field("emission", &Material::emission);
}
