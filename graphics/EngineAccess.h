// The engine fields graphics code reads, in one place. Each accessor takes a
// possibly null engine and answers a neutral value without one, so graphics
// objects also work on their own (tools, tests).
#pragma once

#include "engine/ByteStream.h"

class CDrawQueue;
class CPakFile;
class CPolyRenderer;
class CRecordFile;
struct RandomStream;

u16* EngineFrameBuffer(const CEngine* engine);
u8 EngineDepth(const CEngine* engine);  // 16 without an engine
CPolyRenderer* EngineRenderer(const CEngine* engine);
CDrawQueue* EngineDrawQueue(const CEngine* engine);
bool EngineSuspended(const CEngine* engine);
RandomStream* EngineRandomB(CEngine* engine);
// Record `id` of sprite bank `bank`, from its start to the end of the bank's
// data; an empty cursor for a bank above 3, an unloaded bank, a negative id
// or an id past the count.
CByteCursor EngineSpriteRecord(const CEngine* engine, int bank, int id);
// The current screen's view origin, (0, 0) without a screen.
void EngineViewOrigin(const CEngine* engine, i32* x, i32* y);
// The current screen's shared scene palette, or null.
const u16* EngineScenePalette(const CEngine* engine);
bool EngineInMenu(const CEngine* engine);
// Where a main background layer leaves its pixel width for the level (16 bits).
void EngineSetMainLayerWidth(CEngine* engine, u16 width);
// The model-region selector byte (destroyed structures set it), 0 without one.
u8 EngineModelSelector(const CEngine* engine);
// The engine's package, or null.
CPakFile* EnginePackage(const CEngine* engine);
