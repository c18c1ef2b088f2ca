#include "graphics/CLayerList.h"

#include "graphics/CDrawQueue.h"
#include "graphics/CLayer.h"
#include "graphics/EngineAccess.h"

CLayerList::~CLayerList()
{
    for (i32 i = 0; i < GetCount(); ++i)
        delete LayerAt(i);
    Reset();
}

void CLayerList::Draw(i32 cameraX, i32 cameraY)
{
    SLayerDrawContext context;
    context.target = DrawTargetOf(m_engine);
    context.queue = EngineDrawQueue(m_engine);
    EngineViewOrigin(m_engine, &context.viewX, &context.viewY);
    context.hooks = m_hooks;
    Draw(cameraX, cameraY, context);
}

namespace
{

// The cells of the layer below that the opaque cells of the layer above
// cover whole. Their tiles are 8 x 8 on both, but the two may lie up to 7
// pixels apart each way: a tile below then straddles two cells above in that
// direction, and both must be opaque.
void CoveredCells(const SLayerView& below, const SLayerView& above, const SCellMask& opaque,
                  SCellMask* covered)
{
    const i32 dx = below.fineX - above.fineX, dy = below.fineY - above.fineY;
    for (i32 r = 0; r < CLayer::kScreenRows; ++r)
    {
        u64 cells = opaque.rows[r];
        if (dy > 0)
            cells = r + 1 < CLayer::kScreenRows ? cells & opaque.rows[r + 1] : 0;
        else if (dy < 0)
            cells = r > 0 ? cells & opaque.rows[r - 1] : 0;
        if (dx > 0)
            cells &= cells >> 1;
        else if (dx < 0)
            cells &= cells << 1;
        covered->rows[r] = cells;
    }
}

// The tile layers of one pass, in its order. Before a layer draws, the next
// layer of the pass is placed and viewed; when nothing drawn between the two
// can show what the next one's opaque copies overwrite, the tiles under them
// are left out. The next layer then draws from the same view.
class CTilePass
{
public:
    CTilePass(const CLayerList& list, const SLayerDrawContext& context, i32 cameraX, i32 cameraY)
        : m_list(list), m_context(context), m_cameraX(cameraX), m_cameraY(cameraY)
    {
    }

    // Layer `index` of the list, drawn at its depth in the pass. A layer not
    // viewed ahead is viewed after the look ahead, without the cells the next
    // layer covers (the look ahead needs only its fine offsets).
    void Draw(i32 index, int depth)
    {
        CLayer* layer = m_list.LayerAt(index);
        const bool viewedAhead = index == m_ahead;
        if (viewedAhead)
        {
            m_ahead = -1;
            if (!m_aheadShown)
                return;
            m_current ^= 1;  // the view taken ahead
        }
        else
        {
            if (!layer->Clip(m_cameraX, m_cameraY))
                return;
            m_views[m_current].fineX = layer->FineX();
            m_views[m_current].fineY = layer->FineY();
        }
        SLayerView& view = m_views[m_current];
        SCellMask covered;
        const bool hides = LookAhead(index, depth, view, &covered);
        if (!viewedAhead)
            layer->View(m_list, &view, hides ? &covered : nullptr);
        layer->DrawView(m_list, m_context.target, view, hides ? &covered : nullptr);
    }

    // Whether layer `index` is drawn at `depth` (when it shows).
    bool IsDrawnAt(i32 index, int depth) const
    {
        const CLayer* layer = m_list.LayerAt(index);
        return layer && layer->GetDepth() == depth && !layer->hidden;
    }

private:
    // Places and views the layer drawn after layer `index`; true, with the
    // cells of `view` it covers, when nothing between can show beneath them.
    bool LookAhead(i32 index, int depth, const SLayerView& view, SCellMask* covered)
    {
        i32 next = index + 1;
        int nextDepth = depth;
        for (; nextDepth <= 8; ++nextDepth, next = 0)
        {
            while (next < m_list.GetCount() && !IsDrawnAt(next, nextDepth))
                ++next;
            if (next < m_list.GetCount())
                break;
        }
        if (nextDepth > 8 || !InPlaceBetween(depth, nextDepth))
            return false;
        CLayer* above = m_list.LayerAt(next);
        m_ahead = next;
        m_aheadShown = above->Clip(m_cameraX, m_cameraY);
        if (!m_aheadShown)
            return false;
        SLayerView& aheadView = m_views[m_current ^ 1];
        above->View(m_list, &aheadView);
        const SCellMask* whole = above->CoveredWhole(aheadView);
        if (!whole)
            return false;
        CoveredCells(view, aheadView, *whole, covered);
        return true;
    }

    // Between a layer at `depth` and one at `nextDepth` come the hooks and
    // the draw queue of each depth from `depth` to `nextDepth` - 1. The
    // queue's sprites set each pixel from their own source and its old value.
    bool InPlaceBetween(int depth, int nextDepth) const
    {
        for (int d = depth; d < nextDepth; ++d)
            if (m_context.hooks && !m_context.hooks->DrawsInPlace(d))
                return false;
        return true;
    }

    const CLayerList& m_list;
    const SLayerDrawContext& m_context;
    i32 m_cameraX, m_cameraY;
    SLayerView m_views[2];
    int m_current = 0;
    i32 m_ahead = -1;  // the layer placed and viewed ahead, or -1
    bool m_aheadShown = false;
};

}  // namespace

void CLayerList::Draw(i32 cameraX, i32 cameraY, const SLayerDrawContext& context)
{
    CLayerDrawHooks* hooks = context.hooks;
    const int modelDepth = hooks ? hooks->ModelDepth() : -1;
    CTilePass pass(*this, context, cameraX, cameraY);
    for (int depth = 0; depth <= 8; ++depth)
    {
        for (i32 i = 0; i < GetCount(); ++i)
            if (pass.IsDrawnAt(i, depth))
                pass.Draw(i, depth);
        if (hooks)
            hooks->DrawHud(depth);
        if (context.queue)
            context.queue->DrawLayer(depth, context.target, context.viewX, context.viewY);
        if (hooks && depth == modelDepth)
            hooks->DrawModel(cameraX, cameraY);
        if (hooks)
            hooks->UpdateTransition(depth);
    }
}
