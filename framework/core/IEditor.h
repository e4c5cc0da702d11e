#pragma once

#include <cstdint>

class ICanvas;

// The editor as the plug-in base sees it: the base owns it, hands the parameter values to its
// controls and gives it its back buffer, through these calls alone, so that the framework's core
// needs none of the editor's headers or code. The editor framework's graphics object, ICanvas, is
// the one class that implements it (only it can make one), so that an IEditor is always an
// ICanvas.
//
// Threads: PushParamToControls comes from the audio thread inside process or from the UI thread,
// always under the plug-in lock; off the editor's own thread it only writes the editor's hand-over
// table. The others come from the UI thread. ICanvas says more of each.
class IEditor
{
public:
    virtual ~IEditor() = default;

    IEditor(const IEditor&) = delete;
    IEditor& operator=(const IEditor&) = delete;

    // Makes the back buffer. UI thread, when the plug-in base takes the editor.
    virtual void PrepareBackBuffers() = 0;
    // Hands a parameter's value (plain, or normalised with `normalised`) to the controls bound to
    // it. Any thread, under the plug-in lock; no allocation.
    virtual void PushParamToControls(int32_t index, double value, bool normalised) = 0;
    // The user has just given the parameter a value through its control: a value of it that still
    // waits for the controls is older and is forgotten. UI thread, under the plug-in lock.
    virtual void DropPendingValue(int32_t index) = 0;

private:
    IEditor() = default;
    friend class ICanvas;
};
