// Registers the farm's object types, parents before children.
#include "game/farm/register.h"

#include "game/assets.h"
#include "game/farm/crates.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"

// Builds the type tree that the farm's kind tests rely on: scr_item_pickup accepts plants, loose
// items, stations and crates alike because they all descend from par_pickuppable.
void register_farm_objects() {
    auto& reg = rt::objects();
    reg.add<par_pickuppable>("par_pickuppable", par_gameobject::type);
    reg.add<par_item>("par_item", par_pickuppable::type);
    reg.add<par_container>("par_container", par_pickuppable::type);
    reg.add<obj_plant>("obj_plant", par_pickuppable::type, spr_plant);
    reg.add<obj_item_fruit>("obj_item_fruit", par_item::type, spr_fruit);
    reg.add<obj_item_seed>("obj_item_seed", par_item::type, spr_seed);
    reg.add<obj_item_water>("obj_item_water", par_item::type, spr_watersplash);
    reg.add<obj_seedbox>("obj_seedbox", par_container::type, spr_seedbin);
    reg.add<obj_waterbarrel>("obj_waterbarrel", par_container::type, spr_waterbarrel);
    reg.add<obj_sellbox>("obj_sellbox", par_container::type, spr_sellbox);
    // crate_base has no registered type, so the crates name par_container as their parent. The
    // three share one sprite and are told apart by the icon and price drawn over it.
    reg.add<obj_crate>("obj_crate", par_container::type, spr_crate);
    reg.add<obj_healthbox>("obj_healthbox", par_container::type, spr_crate);
    reg.add<obj_ammobox>("obj_ammobox", par_container::type, spr_crate);
}
