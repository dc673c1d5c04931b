// Upgrade_Data_Container_ScriptableObject.
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"

#include <map>
#include <string>

#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"

// Ties a list of upgrades to one owner number and guards the save keys built from it. A check
// registered at static initialisation walks every container in the asset database and throws when
// two different upgrade lines would share a key. Initialiation later prepares the records under
// those same keys.
WK_REGISTER(Upgrade_Data_Container_ScriptableObject, ScriptableObject) {
  t.Field("Id", &Upgrade_Data_Container_ScriptableObject::Id);
  t.Field("UpgradesData_List", &Upgrade_Data_Container_ScriptableObject::UpgradesData_List);
}

namespace {
// The container and upgrade numbers are joined without a separator ("Upgrade" 1 12 and 11 2 are
// both Upgrade112): two upgrade lines whose keys meet would share one saved level.
[[maybe_unused]] const bool kUpgradeKeysChecked = [] {
  // The enclosing lambda is called on the spot, so initialising the constant is what registers the
  // check.
  AssetDatabase::RegisterContentCheck([](const AssetDatabase& db) {
    struct Owner {
      int container, upgrade;
      const UpgradeScriptableObject* asset;
      std::string where;
    };
    std::map<std::string, Owner> owners;
    db.ForEach<Upgrade_Data_Container_ScriptableObject>(
        [&](const Upgrade_Data_Container_ScriptableObject& c) {
          for (size_t i = 0; i < c.UpgradesData_List.size(); ++i) {
            const UpgradeScriptableObject* u = c.UpgradesData_List[i];
            if (!u) continue;
            const std::string key = GameData::UpgradeKey(c.Id, u->Id);
            const std::string where =
                c.assetPath() + ": field 'UpgradesData_List[" + std::to_string(i) + "]'";
            // When the key is already taken, emplace leaves the first owner in place and returns
            // it, so the error can name both sides.
            auto [it, fresh] = owners.emplace(key, Owner{c.Id, u->Id, u, where});
            const Owner& o = it->second;
            // Listing the same asset again under the same container Id is allowed, as it is one
            // line with one record. A different asset with equal numbers still fails.
            if (fresh || (o.container == c.Id && o.upgrade == u->Id && o.asset == u)) continue;
            throw ContentError(where + ": " + u->assetPath() + " (container " + std::to_string(c.Id) +
                               ", upgrade " + std::to_string(u->Id) + ") would save under " + key + ", as " +
                               o.asset->assetPath() + " (container " + std::to_string(o.container) +
                               ", upgrade " + std::to_string(o.upgrade) + ") does");
          }
        });
  });
  return true;
}();
}  // namespace

// Existing good records keep their level. SetData also stores this Id in the asset, so an upgrade
// shared by containers with different Ids remembers the one prepared last.
void Upgrade_Data_Container_ScriptableObject::Initialiation() {
  for (UpgradeScriptableObject* u : UpgradesData_List)
    if (u) u->SetData(Id);
}
