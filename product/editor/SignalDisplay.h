#pragma once

#include "framework/core/PluginLock.h"
#include "framework/editor/IArgb.h"
#include "framework/editor/IWidget.h"

// The envelope's recent course: one value per pixel column, newest at the right, drawn as a line
// from the bottom row (0) to the top row (1). The history holds two values more than there are
// columns: the oldest and the newest are kept but not drawn, so a value shows once the next one
// arrives.
//
// The history is the one piece of editor state that the audio thread writes itself, under the
// display's own lock, held only to store one value or to copy the history. The storage is fixed:
// pushing never allocates. The lock is the framework's, which keeps nothing outside its own
// storage.
class SignalDisplay : public IWidget
{
public:
    static constexpr int32_t kMaxColumns = 256;
    static constexpr int32_t kMaxHistory = kMaxColumns + 2;

    // One column per pixel of the bounds' width, at most kMaxColumns; seconds: the time span the
    // width stands for. The history starts as zeros (a flat line on the bottom row).
    SignalDisplay(IEffectBase* plug, const IBounds& bounds, double seconds);

    // Appends a value (1 - value with inverse) and drops the oldest. Audio thread (the product's
    // block processing, once per completed block of its downsampler); takes the display's lock
    // for the store only, allocates nothing. The display is painted at the editor's next tick.
    void PushValue(double value, bool inverse);

    // Draws the history from a copy taken under the lock. UI thread.
    bool Render(ICanvas& graphics) override;
    // Also true once a value was pushed since the last look. UI thread.
    bool NeedsRedraw() override;

    // Values per second: columns over seconds; what the product's downsampler produces.
    double ColumnsPerSecond() const { return columns / seconds; }
    int32_t Columns() const { return columns; }
    int32_t HistoryLength() const { return columns + 2; }
    // The copy that the last Render drew, oldest first. UI thread.
    const double* Snapshot() const { return snapshot; }
    void SetColour(const IArgb& c) { colour = c; }
    const IArgb& Colour() const { return colour; }

private:
    double seconds;
    int32_t columns;
    IArgb colour{255, 0, 0, 0};

    PluginLock historyLock;
    // Guarded by historyLock: a ring of HistoryLength() values whose oldest is at `oldest`.
    double history[kMaxHistory] = {};
    int32_t oldest = 0;
    bool pushedSinceLook = false;

    // The UI thread's own.
    double snapshot[kMaxHistory] = {};
};
