#pragma once

// The editor's graphics object, as far as the plug-in base and the host view reach it: the base
// owns the editor and pushes parameter values to the controls bound to them; the view opens and
// closes the editor's window inside the host's window.
class ICanvas
{
public:
    virtual ~ICanvas() = default;

    // Hands a parameter's value (plain, or normalised when `normalised` is set) to every control
    // bound to the parameter; the controls store it and repaint, and never send it back.
    virtual void PushParamToControls(int index, double value, bool normalised) = 0;

    // Opens the editor window as a child of the host's window; closes it. UI thread.
    virtual void OpenEditorWindow(void* parent) = 0;
    virtual void CloseEditorWindow() = 0;

    // The editor's fixed size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};
