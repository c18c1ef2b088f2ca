// The weapon base. (Declared interface; built with the weapons.)
#pragma once

#include "engine/CHeap.h"

class CWeapon : public CHeapObject
{
public:
    virtual ~CWeapon() = default;
    int GetLevel() const { return 0; }  // power level 0..4
    void SetLevel(int level) { (void)level; }
};
