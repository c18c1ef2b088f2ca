// The objects a game level's records make: one factory for every record type
// of the level's object table that becomes an actor.
#pragma once

#include "engine/ByteStream.h"

class CEngine;
class CGameObject;

// A level object record: u16 type, u16 template id, 2 bytes not read, then
// the type's own data, read by the object's constructor.
constexpr size_t kLevelRecordHead = 6;
// A template record ("stw_templates.dat"): three u16 not used and 2 bytes
// skipped, then the type's parameters.
constexpr size_t kLevelTemplateHead = 8;

// How many bytes a record of this type must hold (its head and the fixed
// fields its object reads); a shorter record makes the level refuse its file.
size_t LevelRecordMinSize(u16 type);

// Makes the object of one record and lets it enter the object list (each
// constructor appends itself). record and templ start at the first byte of
// the level record and of its template record. Null for a type that makes no
// object here, or when the heap has no room.
CGameObject* CreateLevelObject(u16 type, CEngine* engine, CByteCursor record, CByteCursor templ);
