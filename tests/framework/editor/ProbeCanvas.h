#pragma once

// An editor for the tests of the plug-in base and the VST 3 adapter: one invisible control bound
// to each parameter, which logs every value that reaches it from the plug-in side, and a window
// that only records that it was opened and closed. The log and the controls belong to the thread
// that made the editor; the tests read them while no block runs.

#include "framework/core/IEffectBase.h"
#include "framework/editor/ICanvas.h"
#include "framework/editor/IWidget.h"
#include "tests/support/FixedLog.h"

class ProbeCanvas : public ICanvas
{
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    struct Push
    {
        int index;
        // Normalised, as every value reaches a control.
        double value;
    };

    // deleted, when given, is set when the editor is destroyed.
    explicit ProbeCanvas(IEffectBase* plug, bool* deleted = nullptr)
        : ICanvas(plug, kWidth, kHeight, 40), deleted(deleted)
    {
        for (int i = 0; i < plug->ParamCount(); ++i) AppendControl(new Probe(plug, i, pushes));
    }
    ~ProbeCanvas() override
    {
        if (deleted != nullptr) *deleted = true;
    }

    void* OpenEditorWindow(void* parent) override
    {
        ICanvas::OpenEditorWindow(parent);
        openedWith.Add(parent);
        // The parent stands for the window: null, as a host's dead window, opens none.
        window = parent;
        return window;
    }
    void CloseEditorWindow() override
    {
        ICanvas::CloseEditorWindow();
        window = nullptr;
        ++closes;
    }
    void* WindowHandle() const override { return window; }
    bool HasWindowLayer() const override { return true; }

    FixedLog<Push, 256> pushes;
    FixedLog<void*, 16> openedWith;
    int closes = 0;

private:
    class Probe : public IWidget
    {
    public:
        Probe(IEffectBase* plug, int index, FixedLog<Push, 256>& log)
            : IWidget(plug, IBounds{0, 0, 1, 1}, index, IBlendMode{}), log(log)
        {
        }
        void ReceivePlugValue(double v) override
        {
            log.Add(Push{ParamIndex(), v});
            IWidget::ReceivePlugValue(v);
        }
        bool Render(ICanvas&) override { return true; }

    private:
        FixedLog<Push, 256>& log;
    };

    bool* deleted;
    void* window = nullptr;
};
