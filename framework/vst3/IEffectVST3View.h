#pragma once

#include "public.sdk/source/common/pluginview.h"

class IEffectVST3;

// The host's handle on the plug-in's editor: it attaches the editor's window to the window that
// the host gives it and reports the editor's fixed size. It holds a counted reference to the
// plug-in for its whole life; the plug-in lists it among its open views without owning it.
//
// Threads: the host calls every operation on its UI thread; the view takes no lock.
class IEffectVST3View : public Steinberg::CPluginView
{
public:
    explicit IEffectVST3View(IEffectVST3* plugin);
    ~IEffectVST3View() override;

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API removed() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) SMTG_OVERRIDE;

    // The frame that the host gave through setFrame, or null.
    Steinberg::IPlugFrame* Frame() const { return plugFrame; }
    void SetResizeRequested(bool requested) { resizeRequested = requested; }

private:
    IEffectVST3* plugin;
    // The editor window that this view's attached opened, or null.
    void* openedWindow = nullptr;
    bool resizeRequested = false;
};
