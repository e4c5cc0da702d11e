#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <vector>

namespace host
{

// The host's context menu for one parameter, made by TestComponentHandler::createContextMenu. It
// holds the items that the plug-in adds and records every popup. The plug-in uses it on the UI
// thread; the test reads it afterwards on that thread. Reference counted (see the handler).
class TestContextMenu : public Steinberg::Vst::IContextMenu
{
public:
    struct Popup
    {
        Steinberg::UCoord x;
        Steinberg::UCoord y;
    };

    // The menu for the view and parameter that createContextMenu received (kNoParamId: none).
    TestContextMenu(Steinberg::IPlugView* view, Steinberg::Vst::ParamID paramId);
    virtual ~TestContextMenu();

    TestContextMenu(const TestContextMenu&) = delete;
    TestContextMenu& operator=(const TestContextMenu&) = delete;

    Steinberg::IPlugView* View() const { return view; }
    Steinberg::Vst::ParamID ParamId() const { return paramId; }
    const std::vector<Popup>& Popups() const { return popups; }
    Steinberg::int32 RefCount() const { return __funknownRefCount; }

    // IContextMenu
    Steinberg::int32 PLUGIN_API getItemCount() override;
    // Hands out the item's target without adding a reference; target may be null.
    Steinberg::tresult PLUGIN_API getItem(Steinberg::int32 index, Item& item,
                                          Steinberg::Vst::IContextMenuTarget** target) override;
    Steinberg::tresult PLUGIN_API addItem(const Item& item, Steinberg::Vst::IContextMenuTarget* target) override;
    // Removes the first item with the same tag and target.
    Steinberg::tresult PLUGIN_API removeItem(const Item& item, Steinberg::Vst::IContextMenuTarget* target) override;
    Steinberg::tresult PLUGIN_API popup(Steinberg::UCoord x, Steinberg::UCoord y) override;

    DECLARE_FUNKNOWN_METHODS

private:
    struct Entry
    {
        Item item;
        Steinberg::IPtr<Steinberg::Vst::IContextMenuTarget> target;
    };

    Steinberg::IPlugView* view;
    Steinberg::Vst::ParamID paramId;
    std::vector<Entry> entries;
    std::vector<Popup> popups;
};

}  // namespace host
