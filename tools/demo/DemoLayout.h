// What every level of the demo is laid out by: the name prefixes of the
// levels' files, the sizes of the play area and the layers, the draw-queue
// layer and depths, and the object record types of the level files.
#pragma once

#include "engine/Types.h"

// Name prefixes of the levels' files (DemoJoin.cpp).
constexpr const char* kDemoLevelNpsPrefix = "tware";
constexpr const char* kDemoLevelNppPrefix = "tdemo";

// Pixel sizes of a level: the play area is 288 wide (the view's width
// between its margins) and this tall; the main layer is wider than the view.
constexpr int kDemoLevelHeight = 1024;
constexpr int kDemoPlayWidth = 288;
constexpr int kDemoMainLayerColumns = 72;  // 576 pixels
constexpr int kDemoBackLayerColumns = 48;
constexpr int kDemoBackLayerRows = 48;

// Draw-queue layer of a level's actors and draw depths of the two layers.
constexpr u8 kDemoActorLayer = 4;
// The bosses (their parts, shots and wrecks with them) one layer below the
// actors: the player's ship, the first object on its layer, is drawn first
// there and so flies over them only from a layer above.
constexpr u8 kDemoBossLayer = kDemoActorLayer - 1;
constexpr u16 kDemoBackDepth = 0;
constexpr u16 kDemoMainDepth = 1;

// Types of a level file's object records.
constexpr u16 kDemoTriggerType = 38;
constexpr u16 kDemoAreaType = 34;
