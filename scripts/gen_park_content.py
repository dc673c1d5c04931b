# Writes the zoo park content (Content/Prefabs/Park, Content/Assets/Park): cages, customers, gate,
# counter, staff and paths. Prefab files cannot nest prefabs, so placed prefabs are copied in here.
# Run it after changing the layout or the tuning below; the output is committed.
import json, os
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Content") + "/"
def write(path, comment, obj):
    with open(R + path, 'w') as f:
        f.write('// ' + comment + '\n' + json.dumps(obj, indent=1) + '\n')
def ref(x): return {"ref": x}
def asset(x): return {"asset": x}

import copy, re
def load_prefab(path):
    txt = open(R + path).read()
    lines = [l for l in txt.split('\n') if not l.lstrip().startswith('//')]
    return json.loads('\n'.join(lines))
def remap(o, m):
    if isinstance(o, dict):
        out = {}
        for k, v in o.items():
            if k == 'id': out[k] = m.get(v, v)
            elif k == 'ref' and isinstance(v, str):
                head, _, typ = v.partition('#')
                out[k] = m.get(head, head) + ('#' + typ if typ else '')
            else: out[k] = remap(v, m)
        return out
    if isinstance(o, list): return [remap(x, m) for x in o]
    return o
def all_ids(o, acc):
    if isinstance(o, dict):
        if 'id' in o: acc.add(o['id'])
        for v in o.values(): all_ids(v, acc)
    elif isinstance(o, list):
        for x in o: all_ids(x, acc)
    return acc
def find(o, id_):
    if isinstance(o, dict):
        if o.get('id') == id_: return o
        for v in o.values():
            r = find(v, id_)
            if r: return r
    elif isinstance(o, list):
        for x in o:
            r = find(x, id_)
            if r: return r
def inline(placement, src=None):
    """A placement of a prefab becomes a copy of its tree: the root takes the placement's id, the
    other ids get the placement's id as prefix; overrides merge into components by type."""
    src = src if src is not None else load_prefab(placement['prefab'])
    pid = placement['id']
    m = {i: pid + '_' + i for i in all_ids(src, set())}
    m[src['id']] = pid
    tree = remap(copy.deepcopy(src), m)
    for oid, comps in placement.get('overrides', {}).items():
        obj = find(tree, m[oid])
        for typ, fields in comps.items():
            for c in obj['components']:
                if c['type'] == typ: c.update(fields)
    for k in ('name', 'position', 'rotation', 'active'):
        if k in placement: tree[k] = placement[k]
    return tree

GS = asset("Assets/GameSetting.asset.json")
CASH = asset("Assets/Currency/Cash.asset.json")
WOOD = asset("Assets/Currency/Wood.asset.json")
STONE = asset("Assets/Currency/Stone.asset.json")
FIBRE = asset("Assets/Currency/Fiber.asset.json")

# species: name, Id, cage position x, lock price, upgrade prices, look colour
SPECIES = [
  ("Rabbit", 2, -8.0, [(CASH, 40)], ["25", "45", "75", "110", "150"], "#f2f2f2"),
  ("Deer", 1, -16.0, [(CASH, 150), (FIBRE, 10)], ["40", "70", "105", "140", "180"], "#b8865b"),
  ("Tiger", 4, -24.0, [(CASH, 240)], ["90", "110", "130", "150", "165", "180"], "#f29b38"),
  ("Elephant", 3, -32.0, [(CASH, 500)], ["100", "120", "140", "160", "180", "200"], "#9aa3ad"),
]
# The rabbit cage comes with the tutorial; each later cage is worth a whole level.
CAGE_XP = {"Rabbit": 20, "Deer": 150, "Tiger": 150, "Elephant": 150}
# Seconds a delivered pet stands at its spot before a customer may lead it away.
PET_SHOW_DURATION = 25
# Visitors in the park at once: about as many as the keeper's hunting can serve, so the cages
# are seen holding their animals.
CUSTOMERS_AT_ONCE = 2
LOCK_IDS = {"Rabbit": 21, "Deer": 22, "Tiger": 23, "Elephant": 24}
CAGE_Z = -26.0

for name, sid, x, price, ups, col in SPECIES:
    write(f"Assets/Park/Lock_Cage_{name}.asset.json", f"The lock of the {name.lower()} cage: opening it lets customers come.", {
        "type": "Cage_Locked_Data_ScriptableObject", "_Id": LOCK_IDS[name], "Pub_XP_Reward": CAGE_XP[name],
        "Pub_Data": [{"Pub_CurrencyData": c, "Pub_Price": p} for c, p in price],
        "SendEvent": True, "EventName": f"Cage:{name}"})
    write(f"Assets/Park/Cage_Upgrade_{name}.asset.json",
          f"One more place in the {name.lower()} cage per step. Saved as Upgrade{sid}5 (species {sid}, upgrade 5).", {
        "type": "Cage_Upgrade_ScriptableObject", "Id": 5, "defaultUpgrade": {"index": 0}, "prices": ups,
        "Currency": CASH, "gameSetting": GS,
        "upgrade_Icon_Sprite": asset("Assets/Upgrade/Icon_Capacity.sprite.json"), "Upgrade_Name": "Cage"})
    write(f"Assets/Park/Cage_{name}_Upgrades.asset.json",
          f"The {name.lower()} cage's board: its container number is the species number.", {
        "type": "Upgrade_Data_Container_ScriptableObject", "Id": sid,
        "UpgradesData_List": [asset(f"Assets/Park/Cage_Upgrade_{name}.asset.json")]})
write("Assets/Park/Lock_Staff.asset.json", "The support staff member at the cash counter.", {
    "type": "Locked_Data_ScriptableObject", "_Id": 25, "Pub_XP_Reward": 30,
    "Pub_Data": [{"Pub_CurrencyData": CASH, "Pub_Price": 200}]})

def box_trigger(id_, name, pos, size):
    return {"id": id_, "name": name, "layer": "Trigger", "position": pos, "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": size, "center": [0, size[1] / 2, 0]},
        {"type": "Generic_Trigger_Enter"}]}
def point(id_, pos, queue=False):
    o = {"id": id_, "name": id_, "position": pos, "components": [{"type": "Path_Info"}]}
    if queue: o["components"][0]["_LockSystem"] = True
    return o

# ---- solid geometry: what stops the keeper (and, marked as obstacles, the walkers) ----
def solid_box(id_, name, pos, size, rot=None):
    o = {"id": id_, "name": name, "layer": "Props", "position": pos, "components": [
        {"type": "BoxCollider", "size": size, "center": [0, size[1] / 2, 0]}]}
    if rot: o["rotation"] = rot
    return o
def cage_fence_solids():
    """The pen's fence as solids: whole back and sides, the front in two pieces either side of the
    1.5 m gap, each a little thicker than the drawn rails."""
    return {"id": "fence_solids", "name": "Fence_Solids", "children": [
        solid_box("fence_back", "Fence_Back", [0, 0, -3.0], [6.3, 1.2, 0.3]),
        solid_box("fence_left", "Fence_Left", [-3.0, 0, 0], [0.3, 1.2, 6.3]),
        solid_box("fence_right", "Fence_Right", [3.0, 0, 0], [0.3, 1.2, 6.3]),
        solid_box("fence_front_l", "Fence_Front_L", [-1.875, 0, 3.0], [2.25, 1.2, 0.3]),
        solid_box("fence_front_r", "Fence_Front_R", [1.875, 0, 3.0], [2.25, 1.2, 0.3])]}
def door_blocker(id_, width):
    """Across a doorway: solid while the door is shut (the door switches it)."""
    return solid_box(id_, "Door_Blocker", [0, 0, 0], [width, 1.8, 0.3])
def cage_door():
    """A leaf across the gap that swings in when the keeper walks up and out when it leaves; its
    areas lie in the interior, so a locked cage's door never opens (and its blocker keeps the
    keeper out). Customers stay outside."""
    return {"id": "door", "name": "Cage_Door", "position": [0, 0, 3.0], "components": [
        {"type": "Door_System_Manager", "doors": [
            {"DoorObject": ref("door_leaf"), "OpenVector1": [0, 95, 0], "OpenVector2": [0, -95, 0], "CloseVector": [0, 0, 0]}],
         "animationDuration": 0.4, "easeType": "InOutQuad", "_IggnoreCustomer": True,
         "_FrontGeneric_Trigger_Enter": ref("door_front#Generic_Trigger_Enter"), "_BackGeneric_Trigger_Enter": ref("door_back#Generic_Trigger_Enter"),
         "_ExitGeneric_Trigger_Enter": ref("door_exit#Generic_Trigger_Enter"), "_AudioSource": ref("door#AudioSource"), "_GameSetting": GS,
         "_Blocker": ref("door_blocker#BoxCollider")},
        {"type": "AudioSource", "playOnAwake": False}],
      "children": [
        door_blocker("door_blocker", 1.5),
        {"id": "door_leaf", "name": "Leaf", "position": [-0.72, 0, 0], "children": [
            {"id": "door_leaf_rail_1", "name": "Rail", "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [1.44, 0.09, 0.06], "center": [0.72, 0.3, 0], "color": "#a0673a"}]},
            {"id": "door_leaf_rail_2", "name": "Rail", "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [1.44, 0.09, 0.06], "center": [0.72, 0.7, 0], "color": "#a0673a"}]},
            {"id": "door_leaf_stile", "name": "Stile", "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [0.08, 0.85, 0.08], "center": [1.4, 0.425, 0], "color": "#8b5a2b"}]}]}]}
def cage_door_areas():
    return [box_trigger("door_front", "Door_Front_Area", [0, 0, 4.3], [2.4, 2, 2.2]),
            box_trigger("door_back", "Door_Back_Area", [0, 0, 1.7], [2.4, 2, 2.2]),
            box_trigger("door_exit", "Door_Exit_Area", [0, 0, 3.0], [3.2, 2, 5.6])]
def gate_solids():
    """The gate's pillars stop the keeper; the way between them stays open."""
    return [solid_box(f"pillar_solid_{s}", f"Pillar_Solid_{s}", [x, 0, 0], [0.8, 3.2, 0.8]) for s, x in (("l", -2.2), ("r", 2.2))]
def counter_solid():
    """The counter's desk stops the keeper, who serves from the area behind it."""
    return solid_box("counter_solid", "Desk_Solid", [0, 0, 0], [2.6, 1.2, 1.0])
PARK_WALL_Z = -45.0
def park_wall():
    """The park's south hedge, either side of the gate: visitors and the keeper come in only
    through the gate. The walkers' mesh knows it as an obstacle too."""
    out = []
    for s, (x0, x1) in (("w", (-60.0, -2.6)), ("e", (2.6, 60.0))):
        cx, w = (x0 + x1) / 2, x1 - x0
        out.append({"id": f"park_wall_{s}", "name": f"Park_Hedge_{s.upper()}", "layer": "Props", "position": [cx, 0, PARK_WALL_Z],
                    "components": [
                        {"type": "BoxCollider", "size": [w, 1.2, 0.8], "center": [0, 0.6, 0]},
                        {"type": "NavMesh_Obstacle", "size": [w, 1.2, 0.8], "centre": [0, 0.6, 0]},
                        {"type": "MeshRenderer", "mesh": "box", "size": [w, 1.1, 0.8], "center": [0, 0.55, 0], "color": "#4f8f3a"}]})
    return out

# ---- cages (local: front gap at +Z; the park turns them to face the entrance) ----
CAGES = {}
SPOTS = [[sx, 0.08, sz] for sz in (0.8, -1.4) for sx in (-1.8, -0.6, 0.6, 1.8)]
# The cage's queue: queue points beside the gap (the keeper's way in stays clear), head first
# and 1.9 m apart, so customers wait one behind another: out from the cage and back in a U,
# room for every customer of the park at one cage (early on only one cage is open).
STANDS = [[2.1, 0, 4.3 + 1.9 * i] for i in range(6)] + [[4.0, 0, 4.3 + 1.9 * i] for i in reversed(range(6))]
for name, sid, x, price, ups, col in SPECIES:
    looks = []
    for k in range(len(ups) + 1):  # one look per cage level
        looks.append({"id": f"look_{k}", "name": f"Look_{k}", "active": k == 0, "children": [
            {"id": f"look_{k}_bush_{b}", "name": "Bush", "position": [-2.4 + 0.9 * b, 0, -2.5], "components": [
                {"type": "MeshRenderer", "mesh": "sphere", "size": [0.7, 0.6, 0.7], "center": [0, 0.3, 0], "color": "#4f9a3a"}]}
            for b in range(k + 1)] + [
            {"id": f"look_{k}_flag", "name": "Flag", "position": [-2.8, 0, 2.8], "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [0.08, 1.2 + 0.3 * k, 0.08], "center": [0, 0.6 + 0.15 * k, 0], "color": "#8b5a2b"}]}]})
    cage = {"id": "cage", "name": f"Cage_{name}", "components": [
        {"type": "Cage_Communicator", "Pub_Cage_Currency_Handler": ref("cage#Cage_Currency_Handler"),
         "Pub_Cage_Customer_Handler": ref("cage#Cage_Customer_Handler"),
         "Pub_Capture_Place_Handler": ref(f"cage#{name}_Capture_Place_Handler"),
         "Pub_Cage_Upgrade_Handler": ref("cage#Cage_Upgrade_Handler"), "Pub_LockedHandler": ref("lock#Locked_Handler"),
         "Pub_Cage_UI_Handler": ref("cage#Cage_UI_Handler"), "Pub_Name": f"Cage_{name}"},
        {"type": f"{name}_Capture_Place_Handler", "_Id": 1, "_AnimalData_ScriptableObject": asset(f"Assets/Animal/{name}_Data.asset.json"),
         "_Trigger_Enter": ref("area#Generic_Trigger_Enter"), "_SpawnPoints": [ref(f"spot_{i+1}") for i in range(len(SPOTS))],
         "_GameSetting": GS, "_Cage_Upgrade_Data": asset(f"Assets/Park/Cage_Upgrade_{name}.asset.json"),
         "_Cage_Communicator": ref("cage#Cage_Communicator"), "_Show_Duration": PET_SHOW_DURATION},
        {"type": "Cage_Customer_Handler", "_Cage_Communicator": ref("cage#Cage_Communicator"),
         "_Path": [{"path_Infos": [ref("approach")] + [ref(f"stand_{i+1}") for i in reversed(range(len(STANDS)))]}]},
        {"type": "Cage_UI_Handler", "_IconSpriteRenderer": ref("icon#SpriteRenderer"), "_MaxSpriteRenderer": ref("full#SpriteRenderer"),
         "_Text": ref("count#TextMesh")},
        {"type": "Cage_Upgrade_Handler", "_Levels": [ref(f"look_{k}") for k in range(len(ups) + 1)], "_CageCommunicator": ref("cage#Cage_Communicator"),
         "_Trigger_Enter": ref("upgrade_zone#Generic_Trigger_Enter"), "_UpgradeHandler": ref("board#UpgradeHandler")},
        {"type": "Cage_Currency_Handler", "_CageCommunicator": ref("cage#Cage_Communicator")},
        {"type": "Cage_Upgrade_Transponder", "_UpgradeDataContainer": asset(f"Assets/Park/Cage_{name}_Upgrades.asset.json"),
         "cage_Communicator": ref("cage#Cage_Communicator")}],
      "children": [
        {"id": "model", "name": "Model", "components": [{"type": "ModelRenderer", "model": asset("Models/Cage.model.json")}]},
        cage_fence_solids(), cage_door(),
        {"id": "sign", "name": "Sign", "components": [{"type": "FaceCamera", "alignWithView": True}],
         "position": [0, 3.2, 3.2], "children": [
            {"id": "icon", "name": "Icon", "position": [-0.45, 0, 0], "components": [{"type": "SpriteRenderer", "size": [0.7, 0.7]}]},
            {"id": "count", "name": "Count", "position": [0.45, 0, 0], "components": [
                {"type": "TextMesh", "text": "0/0", "fontSize": 0.45, "color": "#ffffff", "alignment": "Center"}]},
            {"id": "full", "name": "Full", "active": False, "position": [0, 0.7, 0], "components": [
                {"type": "SpriteRenderer", "sprite": asset("Assets/Upgrade/Max.sprite.json"), "size": [1.0, 0.5]}]}]},
        *looks,
        *[point(f"spot_{i+1}", p) for i, p in enumerate(SPOTS)],
        point("approach", [3.05, 0, 15.8]),
        *[point(f"stand_{i+1}", p, True) for i, p in enumerate(STANDS)],
        {"id": "interior", "name": "Interior", "children": [
            box_trigger("area", "Capture_Area", [0, 0, 0], [5.6, 2, 5.6]),
            box_trigger("upgrade_zone", "Upgrade_Zone", [4.6, 0, 1.5], [2.2, 2, 2.2]),
            *cage_door_areas(),
            {"id": "upgrade_pad", "name": "Upgrade_Pad", "position": [4.6, 0.02, 1.5], "components": [
                {"type": "MeshRenderer", "mesh": "plane", "size": [2.0, 1, 2.0], "color": "#d8c7a3"}]},
            {"id": "board", "name": "Board", "active": False, "position": [4.6, 2.4, 0.6], "rotation": [0, 180, 0], "components": [
                {"type": "UpgradeHandler", "_Container": asset(f"Assets/Park/Cage_{name}_Upgrades.asset.json"),
                 "_Arrow": ref("arrow#SpriteRenderer"), "_Positions": [ref("slot_1")],
                 "_ButtonPrefab": {"prefab": "Prefabs/Upgrade/Upgrade_Button.prefab.json"}, "_GameSetting": GS,
                 "_Upgrade_Transponder": ref("cage#Cage_Upgrade_Transponder")}],
             "children": [{"id": "slot_1", "name": "Slot_1"},
                          {"id": "arrow", "name": "Arrow", "components": [
                              {"type": "SpriteRenderer", "sprite": asset("Assets/Upgrade/Arrow.sprite.json"), "size": [0.4, 0.4]}]}]}]},
        inline({"id": "lock", "prefab": "Prefabs/Locked/Lock.prefab.json", "name": "Lock", "position": [0, 0, 4.6], "overrides": {
            "lock": {"Locked_Handler": {"_LockedData": asset(f"Assets/Park/Lock_Cage_{name}.asset.json"), "_UnlockObject": ref("interior")}}}}),
      ]}
    CAGES[name] = cage
    write(f"Prefabs/Park/Cage_{name}.prefab.json",
          f"The {name.lower()} cage: pen, pet spots, sign, level looks, customer paths, capture and upgrade areas behind its lock.", cage)

# ---- customers ----
def walker_spacing():
    """A customer keeps its body (0.3 m) clear of the others; it does not steer away from those
    near by, or the ones waiting on the queue points (1.9 m apart) would push it off its own."""
    return {"radius": 0.3, "separation": False}

for look in "ABC":
    c = {"id": "customer", "name": f"Customer_{look}", "tag": "Customer", "layer": "Customer", "components": [
        {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
        {"type": "NavMesh_Agent", "speed": {"A": 2.4, "B": 2.1, "C": 2.7}[look], "acceleration": 8, "angularSpeed": 360,
         **walker_spacing(), "height": 1.8},
        {"type": "Customer_Communicator", "Pub_Customer_Movement": ref("customer#Customer_Movement"),
         "Pub_Customer_AnimatorController": ref("model#Customer_AnimatorController"),
         "Pub_CustomerPetHandler": ref("customer#Customer_Pet_Handler"), "Pub_AudioSource": ref("customer#AudioSource"), "Pub_GameSetting": GS},
        {"type": "Customer_Movement", "agent": ref("customer#NavMesh_Agent"), "_CustomerCommunicator": ref("customer#Customer_Communicator")},
        {"type": "Customer_Pet_Handler", "_CustomerCommunicator": ref("customer#Customer_Communicator"), "_PetsPositions": [ref("lead")]},
        {"type": "AudioSource", "playOnAwake": False}],
      "children": [
        {"id": "model", "name": "Model", "components": [
            {"type": "ModelRenderer", "model": asset(f"Models/Customer_{look}.model.json")},
            {"type": "Animator", "controller": asset("Controllers/Park_Biped.controller.json"), "cullingMode": "CullUpdateTransforms"},
            {"type": "Customer_AnimatorController", "_Animator": ref("model#Animator")}]},
        {"id": "lead", "name": "Lead", "position": [0.7, 0, -0.2]}]}
    write(f"Prefabs/Park/Customer_{look}.prefab.json", f"Park visitor, look {look}: walks on the navigation mesh and leads its pet at Lead.", c)

# The staff member stands still where it serves: its body is solid, so the keeper walks round it.
staff = {"id": "staff", "name": "Support_Staff", "tag": "SupportStaff", "layer": "SupportStaff", "components": [
    {"type": "CapsuleCollider", "isTrigger": False, "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
    {"type": "SupportStaff_Communicator", "Pub_AnimatorController": ref("model#SupportStaff_AnimatorController")},
    {"type": "SupportStaff_Movement", "_SupportStaffCommunicator": ref("staff#SupportStaff_Communicator")}],
  "children": [{"id": "model", "name": "Model", "components": [
      {"type": "ModelRenderer", "model": asset("Models/Staff.model.json")},
      {"type": "Animator", "controller": asset("Controllers/Park_Biped.controller.json"), "cullingMode": "CullUpdateTransforms"},
      {"type": "SupportStaff_AnimatorController", "_Animator": ref("model#Animator")}]}]}
write("Prefabs/Park/Support_Staff.prefab.json", "A support staff member: stands where it is placed and serves the counter it stands at.", staff)

# ---- the entrance gate with its door ----
gate = {"id": "gate", "name": "Entrance_Gate", "components": [
    {"type": "Door_System_Manager", "doors": [
        {"DoorObject": ref("leaf_l"), "OpenVector1": [0, -90, 0], "OpenVector2": [0, 90, 0], "CloseVector": [0, 0, 0]},
        {"DoorObject": ref("leaf_r"), "OpenVector1": [0, 270, 0], "OpenVector2": [0, 90, 0], "CloseVector": [0, 180, 0]}],
     "animationDuration": 1, "easeType": "InOutQuad",
     "_FrontGeneric_Trigger_Enter": ref("front#Generic_Trigger_Enter"), "_BackGeneric_Trigger_Enter": ref("back#Generic_Trigger_Enter"),
     "_ExitGeneric_Trigger_Enter": ref("exit#Generic_Trigger_Enter"), "_AudioSource": ref("gate#AudioSource"), "_GameSetting": GS, "_BigDoor": True,
     "_Blocker": ref("gate_blocker#BoxCollider")},
    {"type": "AudioSource", "playOnAwake": False}],
  "children": [
    {"id": "model", "name": "Model", "components": [{"type": "ModelRenderer", "model": asset("Models/Entrance_Gate.model.json")}]},
    *gate_solids(), door_blocker("gate_blocker", 3.7),
    {"id": "leaf_l", "name": "Leaf_L", "position": [-1.85, 0, 0], "components": [{"type": "ModelRenderer", "model": asset("Models/Door_Leaf.model.json")}]},
    {"id": "leaf_r", "name": "Leaf_R", "position": [1.85, 0, 0], "rotation": [0, 180, 0], "components": [
        {"type": "ModelRenderer", "model": asset("Models/Door_Leaf.model.json")}]},
    box_trigger("front", "Front_Area", [0, 0, -2.2], [4.4, 2, 2.4]),
    box_trigger("back", "Back_Area", [0, 0, 2.2], [4.4, 2, 2.4]),
    box_trigger("exit", "Exit_Area", [0, 0, 0], [5.4, 2, 6.0])]}
write("Prefabs/Park/Entrance_Gate.prefab.json", "The park gate: two leaves that swing away from whoever comes, and shut when the last has passed the exit area.", gate)

# ---- the park ----
QX = 4.4
queue = [[QX, 0, -33.0 + 1.9 * i] for i in range(6)]  # head first, spaced beyond the separation range
# Spawn and exit points lie well inside the walkways (whose edge is eroded by the agent radius).
# Two lanes through the gate, further apart than the crowd's separation range.
ARR = [[[x, 0, z0], [x, 0, -44], [x, 0, -37]] for x in (-0.75, 0.75) for z0 in (-48.4, -47.6)]
RET = [[[2.6, 0, -37.5], [1.4, 0, -42], [1.6, 0, -48.6]], [[-2.6, 0, -36], [-1.4, 0, -42], [-1.6, 0, -48.6]]]
children = [
  {"id": "nav", "name": "Park_Walkways", "components": [{"type": "NavMesh_Surface", "size": [60, 1, 42], "centre": [-8, -0.5, -29]}]},
  {"id": "cages", "name": "Cages", "components": [{"type": "Cages_Manager"}], "children": [
      inline({"id": f"cage_{n.lower()}", "name": f"Cage_{n}", "position": [x, 0, CAGE_Z], "rotation": [0, 180, 0]}, CAGES[n])
      for n, sid, x, *_ in SPECIES]},
  {"id": "entrance", "name": "Entrance", "components": [
      {"type": "Environment_Enterance_Manager", "_EnvironmentCommunicator": ref("park#Environment_Communicator"), "_Trigger": ref("entrance_area#Generic_Trigger_Enter")}],
   "children": [box_trigger("entrance_area", "Entrance_Area", [0, 0, -40.5], [6, 2, 1.6])]},
  inline({"id": "gate", "name": "Entrance_Gate", "position": [0, 0, PARK_WALL_Z]}, gate),
  *park_wall(),
  {"id": "counter", "name": "Cash_Counter", "position": [6.2, 0, -33], "rotation": [0, -90, 0], "components": [
      {"type": "Environment_Cash_Counter", "_EnvironmentCommunicator": ref("park#Environment_Communicator"),
       "_Path": [ref(f"queue_{i+1}") for i in reversed(range(len(queue)))],
       "_CashCountTriggerEnter": ref("service_area#Generic_Trigger_Enter"), "_PileOfCash_Position": ref("pile_spot"),
       "_AudioSource": ref("counter#AudioSource"), "_GameSetting": GS, "_CurrentcyParticle": ref("money_fx#ParticleSystem"),
       "_StartingCash": 450},
      {"type": "NavMesh_Obstacle", "size": [2.6, 1, 1.0], "centre": [0, 0.5, 0]},
      {"type": "AudioSource", "playOnAwake": False}],
   "children": [
      {"id": "counter_model", "name": "Model", "components": [{"type": "ModelRenderer", "model": asset("Models/Cash_Counter.model.json")}]},
      counter_solid(),
      box_trigger("service_area", "Service_Area", [0, 0, -1.4], [2.4, 2, 1.6]),
      {"id": "money_fx", "name": "Money_Effect", "position": [0, 1.4, 0], "components": [
          {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3, "rateOverTime": 0, "burstCount": 10,
           "startLifetime": 0.8, "startSpeed": 2.5, "startSize": 0.18, "endSize": 0.05, "startColor": "#7cd67c", "endColor": "#2f8f3a",
           "gravityModifier": 0.6, "spreadAngle": 40, "maxParticles": 32}]}]},
  {"id": "pile_spot", "name": "Cash_Pile_Spot", "position": [7.4, 0, -36.4]},
  inline({"id": "staff", "name": "Support_Staff", "active": False, "position": [7.6, 0, -33], "rotation": [0, -90, 0]}, staff),
  inline({"id": "staff_lock", "prefab": "Prefabs/Locked/Lock.prefab.json", "name": "Lock_Staff", "position": [10.2, 0, -36.2], "overrides": {
      "lock": {"Locked_Handler": {"_LockedData": asset("Assets/Park/Lock_Staff.asset.json"), "_UnlockObject": ref("staff")}}}}),
  *[{"id": f"customer_pool_{l.lower()}", "name": f"Customer_Pool_{l}", "components": [
      {"type": "Pooling_Objects_Manager", "Prefab": {"prefab": f"Prefabs/Park/Customer_{l}.prefab.json"}}]} for l in "ABC"],
  {"id": "points", "name": "Waypoints", "children": [
      *[point(f"queue_{i+1}", p, True) for i, p in enumerate(queue)],
      *[point(f"arrive_{a}_{i}", p) for a, path in enumerate(ARR) for i, p in enumerate(path)],
      *[point(f"return_{a}_{i}", p) for a, path in enumerate(RET) for i, p in enumerate(path)]]},
]
park = {"id": "park", "name": "Park", "components": [
    {"type": "Environment_Communicator", "Pub_EnvironmentInfo": ref("park#Environment_Info"),
     "Pub_Environment_EnteranceManager": ref("entrance#Environment_Enterance_Manager"),
     "Pub_Environment_Cash_Counter": ref("counter#Environment_Cash_Counter"), "Pub_Cages_Manager": ref("cages#Cages_Manager")},
    {"type": "Environment_Info", "_EnvironmentCommunicator": ref("park#Environment_Communicator"),
     "_ReturnPath": [{"path_Infos": [ref(f"return_{a}_{i}") for i in range(len(p))]} for a, p in enumerate(RET)]},
    {"type": "Customer_Manager", "_Customer_Pooling_Objects": [ref(f"customer_pool_{l.lower()}#Pooling_Objects_Manager") for l in "ABC"],
     "_Path_Info": [{"path_Infos": [ref(f"arrive_{a}_{i}") for i in range(len(p))]} for a, p in enumerate(ARR)],
     "_Max": CUSTOMERS_AT_ONCE}],
  "children": children}
write("Prefabs/Park/Park.prefab.json",
      "The zoo park: cages behind their locks, the entrance gate, the cash counter with its queue, pile and support staff lock,\n// customer pools, arrival and return paths, and the walkways customers find their way on.", park)


# ---- the wild plots: two chains of fenced clearings around the wild area ----
# Each plot is bought with cash, wood, stone and fibre and opens its props; the next plot of its
# chain has its lock inside the opened one, so each chain opens one plot after another. The west
# chain's plots ask mostly for cash, the east chain's mostly for resources: while the one waits
# for the takings of the park the other still asks for what the keeper gathers, so neither the
# level nor the resources stand still for long. Every opening raises the level (its reward
# covers a whole level), which paces the levels past the first hour.
PLOT_W, PLOT_D = 10.0, 8.0
# centre, and which way the lock faces from the plot (+1: east side, -1: west side), in buying
# order within each chain
CASH_PLOTS = [((-38, 52), 1), ((-52, 52), 1), ((-38, 64), 1), ((-52, 64), 1), ((40, 0), -1),
              ((40, -12), -1), ((40, -26), -1), ((40, -40), -1), ((20, -12), -1), ((-50, -1), 1)]
RESOURCE_PLOTS = [((38, 52), -1), ((52, 52), -1), ((38, 64), -1), ((52, 64), -1), ((54, 0), -1),
                  ((54, -12), -1), ((54, -26), -1), ((54, -40), -1), ((-36, -1), 1)]
PLOT_PROPS = [["Tree", "Tree", "Stone", "Fiber"], ["Stone", "Stone", "Tree", "Fiber"], ["Fiber", "Fiber", "Tree", "Stone"]]
PLOT_SPOTS = [(-2.6, 1.8), (2.6, 1.8), (-2.6, -1.8), (2.6, -1.8)]
PLOT_LOCK_ID0 = 31
PLOT_XP = 150  # a whole level: the level table asks 50 to 150 from level 3 on


def cash_plot_price(j):
    """Cash, wood, stone, fibre for the j-th plot (0-based) of the cash chain: the cash grows as
    the park's takings grow with its cages and upgrades, the resources a little."""
    return [(CASH, 50 + 45 * j + 5 * j * j), (WOOD, 6 + 2 * j), (STONE, 5 + 2 * j), (FIBRE, 4 + 2 * j)]


def resource_plot_price(j):
    """The same for the resource chain: a little cash, and resources that grow with the keeper's
    speed."""
    return [(CASH, 20 + 20 * j + 8 * j * j), (WOOD, 8 + 3 * min(j, 6)), (STONE, 6 + 3 * min(j, 6)), (FIBRE, 6 + 3 * min(j, 6))]


def plots_in_order():
    """(centre, side, prices, chain position) of every plot, the two chains interleaved, so the
    plot numbers (and lock ids) alternate between the chains."""
    out = []
    for j in range(max(len(CASH_PLOTS), len(RESOURCE_PLOTS))):
        for chain, plots, price in ((0, CASH_PLOTS, cash_plot_price), (1, RESOURCE_PLOTS, resource_plot_price)):
            if j < len(plots):
                (centre, side) = plots[j]
                out.append((centre, side, price(j), chain))
    return out


def plot_fence(id_, pos, length, turned):
    posts = max(2, int(length / 2.5) + 1)
    return {"id": id_, "name": "Fence", "layer": "Props", "position": pos, "rotation": [0, 90.0 if turned else 0.0, 0],
            "components": [
                {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.3, 1.2, length]},
                {"type": "MeshRenderer", "mesh": "box", "size": [0.12, 0.12, length], "center": [0, 0.9, 0], "color": "#a0673a"},
                {"type": "MeshRenderer", "mesh": "box", "size": [0.12, 0.12, length], "center": [0, 0.45, 0], "color": "#a0673a"}],
            "children": [{"id": f"{id_}_post_{i}", "name": "Post", "position": [0, 0, -length / 2 + length * i / (posts - 1)],
                          "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.22, 1.2, 0.22], "center": [0, 0.6, 0],
                                          "color": "#8a5a33"}]} for i in range(posts)]}


def write_wild_plots():
    plots = []
    content = {}  # per chain: the opened plot that holds the chain's next lock
    for k, ((cx, cz), side, price, chain) in enumerate(plots_in_order()):
        n = k + 1
        lock_id = PLOT_LOCK_ID0 + k
        write(f"Assets/Locked/Lock_Plot_{n}.asset.json",
              f"Wild plot {n}: cash and all three resources; opening it is worth a level.", {
            "type": "Locked_Data_ScriptableObject", "_Id": lock_id, "Pub_XP_Reward": PLOT_XP,
            "Pub_Data": [{"Pub_CurrencyData": c, "Pub_Price": p} for c, p in price]})
        hw, hd = PLOT_W / 2, PLOT_D / 2
        fences = [plot_fence(f"plot_{n}_fence_n", [cx, 0, cz + hd], PLOT_W, True),
                  plot_fence(f"plot_{n}_fence_s", [cx, 0, cz - hd], PLOT_W, True),
                  plot_fence(f"plot_{n}_fence_e", [cx + hw, 0, cz], PLOT_D, False),
                  plot_fence(f"plot_{n}_fence_w", [cx - hw, 0, cz], PLOT_D, False)]
        kinds = PLOT_PROPS[k % len(PLOT_PROPS)]
        inside = {"id": f"plot_{n}_open", "name": f"Plot_{n}_Open", "active": False, "children": [
            {"id": f"plot_{n}_floor", "name": "Floor", "position": [cx, 0.015, cz], "components": [
                {"type": "MeshRenderer", "mesh": "plane", "size": [PLOT_W, 1, PLOT_D], "color": "#78b552"}]},
            *[inline({"id": f"plot_{n}_{kind.lower()}_{j}", "prefab": f"Prefabs/Props/{kind}.prefab.json",
                      "name": f"Plot_{n}_{kind}", "position": [cx + dx, 0, cz + dz]})
              for j, (kind, (dx, dz)) in enumerate(zip(kinds, PLOT_SPOTS))]]}
        lock = inline({"id": f"plot_{n}_lock", "prefab": "Prefabs/Locked/Lock.prefab.json", "name": f"Locked_Plot_{n}",
                       "position": [cx + side * (hw + 1.9), 0, cz], "overrides": {"lock": {"Locked_Handler": {
                           "_LockedData": asset(f"Assets/Locked/Lock_Plot_{n}.asset.json"), "_UnlockObject": ref(f"plot_{n}_open"),
                           "_ObjectsToShow": [ref(f["id"]) for f in fences]}}}})
        # The first lock of each chain waits from the start (the plots come with the quarry);
        # each later one appears when the plot before it in its chain opens.
        (plots if chain not in content else content[chain]["children"]).append(lock)
        plots += fences + [inside]
        content[chain] = inside
    write("Prefabs/Wild/Wild_Plots.prefab.json",
          "The wild plots: fenced clearings with trees, stones and fibre that come with the quarry, bought one\n"
          "// after another in two chains with cash and all three resources (written by scripts/gen_park_content.py).",
          {"id": "plots", "name": "Wild_Plots", "children": plots})


write_wild_plots()
