// The millisecond clock the engine seeds its random streams from: 32 bits,
// wrapping, counted from boot (like timeGetTime), not from program start.
#pragma once

#include "engine/Types.h"

u32 TimeGetTime();

// Replaces the clock (tests and headless runs); null restores the real one.
void SetClockSource(u32 (*source)());
