// Registration of the farm's object types: plants, items, stations and crates.
#pragma once

void register_farm_objects();
