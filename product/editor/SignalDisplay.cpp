/*
 * Keeps a ring of recent values that one thread fills and the UI thread draws as a line. PushValue
 * stores a value and raises a flag, NeedsRedraw turns the flag into a repaint request, and Render
 * unrolls the ring into the snapshot, then strokes from it with the lock released.
 */
#include "product/editor/SignalDisplay.h"

#include "framework/editor/ICanvas.h"

#include <algorithm>

SignalDisplay::SignalDisplay(IEffectBase* plug, const IBounds& bounds, double seconds)
    : IWidget(plug, bounds, -1, IBlendMode{IBlendMode::kAlphaBlend, 1.0f}), seconds(seconds),
      columns(std::min(std::max(bounds.R - bounds.L, 0), kMaxColumns))
{
}

void SignalDisplay::PushValue(double v, bool inverse)
{
    ILockGuard guard(&historyLock);
    // The oldest value's place takes the newest: the ring keeps its length.
    history[oldest] = inverse ? 1.0 - v : v;
    oldest = oldest + 1 < HistoryLength() ? oldest + 1 : 0;
    pushedSinceLook = true;
}

bool SignalDisplay::NeedsRedraw()
{
    bool pushed = false;
    {
        ILockGuard guard(&historyLock);
        // Read and cleared under one lock, so a push arriving afterwards is kept for the next
        // look.
        pushed = pushedSinceLook;
        pushedSinceLook = false;
    }
    if (pushed) MarkDirty(false);
    return IWidget::NeedsRedraw();
}

bool SignalDisplay::Render(ICanvas& graphics)
{
    const int32_t length = HistoryLength();
    {
        ILockGuard guard(&historyLock);
        // With length 5 and oldest 2, slots 2 to 4 go to 0 to 2, then slots 0 and 1 to 3 and 4.
        std::copy(history + oldest, history + length, snapshot);
        std::copy(history, history + oldest, snapshot + (length - oldest));
    }
    const double bottom = bounds.B - 1;
    const double height = bounds.B - bounds.T - 1;
    for (int32_t i = 0; i + 1 < columns; ++i)
    {
        const float x1 = static_cast<float>(bounds.L + i);
        const float y1 = static_cast<float>(bottom - height * snapshot[i + 1]);
        const float y2 = static_cast<float>(bottom - height * snapshot[i + 2]);
        graphics.StrokeLine(&colour, x1, y1, x1 + 1.0f, y2, &blend, true);
    }
    return true;
}
