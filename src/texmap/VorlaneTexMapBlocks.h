#pragma once
// The map's three static parameter-block descriptors, built when the module loads and owned by the map's
// class descriptor, and the accessors of the map's parameters.
class ParamBlockDesc2;

namespace VorlaneTexMapBlocks {
// Block 1 "params" (the package file), block 2 "VorlaneDynamicTweaks" (reserves the id of the per-map
// dynamic block), block 3 "Presets" (the preset files).
ParamBlockDesc2& ParamsBlockDesc();
ParamBlockDesc2& DynamicTweaksBlockDesc();
ParamBlockDesc2& PresetsBlockDesc();
// Makes sure the descriptors are there before a map makes its blocks.
void Register();
} // namespace VorlaneTexMapBlocks
