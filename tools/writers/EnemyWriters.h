// Writers of a wave of enemy ships' data: the level record of type 22 and
// its template record of "stw_templates.dat".
//   Level record: u16 type (22), u16 template id, 2 bytes not read, then the
//     wave's data: u8 not read, u8 layer, i16 start x, i16 start y (pixels).
//   Template record: three u16 not read and 2 bytes, then u8 bonus flag, u8
//     no-contact flag, u16 bonus record id, u16 flying-ship template id, u16
//     trajectory id, u16 ship count, u16 spawn interval, i16 activation
//     distance, u16 scroll flag, u32 zoom scale, u32 zoom step, u32 zoom
//     frames, u16 wave bonus score, i16 shadow x, i16 shadow y, i16 shadow
//     scale, u8 shadow flag (45 bytes in all).
#pragma once

#include "engine/Types.h"

#include <vector>

struct SWaveRecordDesc
{
    u16 templateId = 0;
    u8 unread = 0;
    u8 layer = 0;
    i16 x = 0, y = 0;  // pixels
};

struct SWaveTemplateDesc
{
    u16 head[3] = {};  // not read by the wave
    u8 bonusFlag = 0;
    u8 noContact = 0;
    u16 bonusId = 0;
    u16 shipTemplate = 0;
    u16 trajectory = 0;
    u16 count = 0;
    u16 interval = 0;
    i16 activation = 0;
    u16 scrollFlag = 0;
    u32 scale = 256, scaleStep = 0, scaleFrames = 0;
    u16 waveScore = 0;
    i16 shadowX = 0, shadowY = 0, shadowScale = 256;
    u8 hasShadow = 0;
};

// The wave's own data, what a level record holds from offset 6 on.
std::vector<u8> WaveRecordData(const SWaveRecordDesc& desc);
// The whole level record, head included.
std::vector<u8> WaveRecordBytes(const SWaveRecordDesc& desc);
// The whole template record, head included.
std::vector<u8> WaveTemplateBytes(const SWaveTemplateDesc& desc);
