/*
 * Reads text-template records field by field from a byte cursor and makes one heap template per
 * record. A record whose reads ran past the data is dropped.
 */
#include "engine/CTextTemplate.h"

bool CTextTemplate::Read(CByteCursor record)
{
    id = ReadU16(record);
    stringIndex = ReadU16(record);
    fontId = ReadU16(record);
    flags = ReadU16(record);
    x = ReadS16(record);
    y = ReadS16(record);
    // The box and extra blocks are read only when their flag bit is set; without them those fields
    // keep their zero defaults.
    if (flags & kHasBox)
    {
        boxLeft = ReadS16(record);
        boxTop = ReadS16(record);
        boxRight = ReadS16(record);
        boxBottom = ReadS16(record);
        trajectoryId = ReadU32(record);
    }
    if (flags & kHasExtra)
        extraValue = ReadU16(record);
    // Reads past the end only mark the cursor, so this one check covers every field.
    return !record.overrun;
}

CTextTemplateFile::~CTextTemplateFile()
{
    Clear();
}

void CTextTemplateFile::DestroyElement(void* element)
{
    delete static_cast<CTextTemplate*>(element);
}

void* CTextTemplateFile::CreateElement(CEngine* engine, CByteCursor record)
{
    CTextTemplate* text = new (engine) CTextTemplate;
    if (text && !text->Read(record))
    {
        delete text;
        return nullptr;
    }
    return text;
}
