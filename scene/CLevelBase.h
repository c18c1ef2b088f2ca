// The level base: the live scene of a screen (the game level or a menu page).
// It owns the object list and the layer list, holds the play area that clamps
// movement and the camera, and passes input events on to up to four child
// listeners. On construction it becomes the engine's current level.
#pragma once

#include "engine/CEventListener.h"
#include "engine/CHeap.h"

class CObjectList;
class CLayerList;
class CLayer;

class CLevelBase : public CEventListener, public CHeapObject
{
public:
    static constexpr int kMaxChildren = 4;

    // Makes the object list and the layer list on the engine heap (each null
    // when the heap has no room) and becomes the engine's current level.
    CLevelBase(CEngine* engine, i32 arg);
    // Deletes the layer list, then the object list (and with it every object
    // left on it); a level that is current leaves the engine without one.
    ~CLevelBase() override;
    CLevelBase(const CLevelBase&) = delete;
    CLevelBase& operator=(const CLevelBase&) = delete;

    // Forwarded to every child, in child order, with the last argument 0.
    void OnDown(int key, int x, int y, int player) override;
    void OnUp(int key, int x, int y, int player) override;

    virtual void ClearChildren() { m_childCount = 0; }
    // A fifth child is ignored.
    virtual void AddChild(CEventListener* child);
    // The last child moves into the removed one's slot; nothing if absent.
    virtual void RemoveChild(CEventListener* child);
    // Asked when this level is about to become current; a level to go to
    // instead, or null.
    virtual CLevelBase* CheckState(CLevelBase* previous)
    {
        (void)previous;
        return nullptr;
    }
    // Layer i of the layer list; null past the count or without a list.
    virtual CLayer* GetLayer(i32 i) const;
    virtual void UpdateLists() {}  // this level stops being current
    virtual void Build() {}        // this level has become current
    virtual void SpawnObjects(int number) { (void)number; }
    // Reads the level file of `number` (size bytes). The buffer is the
    // level's from here on, kept in m_levelData and freed with the level;
    // the base reads nothing from it but still keeps it, so a level that
    // does not read its file does not leave it on the heap.
    virtual void Load(u8* data, u32 size, int number, const char* prefix);

    i32 GetArg() const { return m_arg; }
    CObjectList* GetObjectList() const { return m_objects; }
    CLayerList* GetLayerList() const { return m_layers; }
    int ChildCount() const { return m_childCount; }
    CEventListener* Child(int i) const { return i >= 0 && i < m_childCount ? m_children[i] : nullptr; }

    // The play area in 24.8 level coordinates: the frame buffer's size until
    // the subclass reads its own from the level file.
    i32 playLeft = 0;
    i32 playTop = 0;
    i32 playRight = 304 * 256;
    i32 playBottom = 336 * 256;
    // Where text boxes drop their shadow copies, in pixels from the text; the
    // game level reads it from its header.
    i16 shadowX = 0;
    i16 shadowY = 0;
    // Set by a Load that refused its file (data that does not hold what it
    // promises): the screen's load then fails.
    u8 loadFailed = 0;

protected:
    CObjectList* m_objects;
    CEngine* m_engine;
    CLayerList* m_layers;
    i32 m_arg;
    u8* m_levelData = nullptr;  // engine heap; freed with the level
    i32 m_spareWord = -1;       // for the subclass

private:
    CEventListener* m_children[kMaxChildren] = {};
    u8 m_childCount = 0;
};
