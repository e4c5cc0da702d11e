#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace host
{

// The host's frame around a plug-in view, given to it with setFrame. It records every resizeView
// and, as a host must, answers it by calling the view's onSize with the new rectangle (unless the
// test switches that off, to play a host that ignores the request).
//
// The plug-in calls it on the UI thread; the test reads it afterwards on that thread. Reference
// counted: make it with Steinberg::owned(new TestPlugFrame), or keep it on the stack when it
// outlives the view.
class TestPlugFrame : public Steinberg::IPlugFrame
{
public:
    struct Resize
    {
        Steinberg::IPlugView* view;
        Steinberg::ViewRect rect;
    };

    TestPlugFrame();
    virtual ~TestPlugFrame();

    TestPlugFrame(const TestPlugFrame&) = delete;
    TestPlugFrame& operator=(const TestPlugFrame&) = delete;

    // False: resizeView records the request and answers kResultOk without calling onSize.
    void SetCallsOnSize(bool calls) { callsOnSize = calls; }
    // True: resizeView records the request and refuses it (kResultFalse), as a host that keeps its
    // window's size does.
    void SetRefuses(bool refuse) { refuses = refuse; }

    const std::vector<Resize>& Resizes() const { return resizes; }
    Steinberg::int32 RefCount() const { return __funknownRefCount; }

    // IPlugFrame. kInvalidArgument, with nothing recorded, for a null view or rectangle;
    // otherwise kResultFalse when it refuses, the answer of onSize, or kResultOk when onSize is not
    // called.
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    DECLARE_FUNKNOWN_METHODS

private:
    bool callsOnSize = true;
    bool refuses = false;
    std::vector<Resize> resizes;
};

}  // namespace host
