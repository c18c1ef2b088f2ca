// What the seed writers of mkseeds share: the folder a target's seeds go to,
// and the inputs that more than one target's seeds are made of.
#pragma once

#include "engine/Types.h"
#include "tools/writers/GraphicsWriters.h"

#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<u8>;

// One target's seed folder (DIR/NAME/), made when its first seed is written.
// A seed that cannot be written, or a writer's own failure, is reported on
// standard error and kept, so that mkseeds ends with an error.
class CSeedFolder
{
public:
    CSeedFolder(std::filesystem::path dir, std::filesystem::path scratch);

    void Put(const char* name, const Bytes& bytes);
    void Fail(const std::string& why);

    // An empty folder of mkseeds' own, shared by every writer, for the seeds
    // that are saved through the game's own code before they are read back.
    const std::filesystem::path& Scratch() const { return m_scratch; }
    int Written() const { return m_written; }
    bool Failed() const { return m_failed; }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_scratch;
    int m_written = 0;
    bool m_failed = false;
};

Bytes ReadFile(const std::filesystem::path& path);
Bytes Cat(Bytes head, const Bytes& tail);
Bytes Text(const std::string& text);

// Files one after the other, each behind its u32 length (low byte first).
Bytes LengthPrefixed(const std::vector<Bytes>& files);

// A template record's bytes from its offset 8, past the head the actors do
// not read: the template as the actor targets take it.
Bytes TemplateParams(const Bytes& templ);

// The input of the actor targets (ground actors, ground structures, generic
// actors): a control byte, the record's length, the record, then the
// template.
Bytes ActorInput(u8 control, const Bytes& record, const Bytes& templ);

// The input of the targets that split theirs in three (bosses, waves): a
// control byte, the sizes of the first two parts (a byte each), then the
// three parts.
Bytes ThreePartInput(u8 control, const Bytes& first, const Bytes& second, const Bytes& rest);

// A picture whose colour i is i x 0x0841 (grey ramp) and whose pixels count
// up from `first`, so index 0 (transparent) turns up in places.
Bytes Picture(u32 width, u32 height, u8 first);

// Three frame sets: 8 x 8 turned a quarter, of two frames (see-through
// pixels in the second), 16 x 4 of three frames, 3 x 5 of one frame whose
// pixels count 0 to 14.
std::vector<SFrameSetDesc> FrameSets();

// A text of numbered lines, with repeats near and far: about 60 KiB.
Bytes LongText();

// An animation of every command kind: frames 0-1 once, a 50% blend, the
// toggle, a variant, an offset, an event, frames 1-0 twice a frame apart, a
// random jump, a loop back to the start three times, frames 0-2, the end mark.
extern const std::vector<u32> kEveryCommand;
