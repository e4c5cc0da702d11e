/*
 * Keeps a plug-in's menu items in the order they were added, and logs popups instead of showing
 * anything. An entry holds a reference to its target until the item is removed or the menu is
 * destroyed.
 */
#include "tools/host/TestContextMenu.h"

#include "tools/host/SingleInterfaceQuery.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

// The view is kept as a plain pointer without a reference, so View() is usable only while the view
// itself lives.
TestContextMenu::TestContextMenu(IPlugView* view, ParamID paramId)
    : view(view), paramId(paramId){FUNKNOWN_CTOR}

      TestContextMenu::~TestContextMenu(){FUNKNOWN_DTOR}

      int32 PLUGIN_API TestContextMenu::getItemCount()
{
    return static_cast<int32>(entries.size());
}

tresult PLUGIN_API TestContextMenu::getItem(int32 index, Item& item, IContextMenuTarget** target)
{
    if (index < 0 || index >= getItemCount()) return kInvalidArgument;
    const Entry& entry = entries[static_cast<size_t>(index)];
    item = entry.item;
    // The pointer stays valid while the entry does; a caller that keeps it longer needs its own
    // reference.
    if (target != nullptr) *target = entry.target.get();
    return kResultOk;
}

tresult PLUGIN_API TestContextMenu::addItem(const Item& item, IContextMenuTarget* target)
{
    entries.push_back(Entry{item, IPtr<IContextMenuTarget>(target)});
    return kResultOk;
}

tresult PLUGIN_API TestContextMenu::removeItem(const Item& item, IContextMenuTarget* target)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        // Only tag and target count, so the name and flags may differ. Later items move down:
        // after item 1 of 3 goes, the former item 2 has index 1.
        if (it->item.tag == item.tag && it->target.get() == target)
        {
            entries.erase(it);
            return kResultOk;
        }
    }
    return kResultFalse;
}

tresult PLUGIN_API TestContextMenu::popup(UCoord x, UCoord y)
{
    popups.push_back(Popup{x, y});
    return kResultOk;
}

tresult PLUGIN_API TestContextMenu::queryInterface(const TUID iid, void** obj)
{
    return QuerySingleInterface<IContextMenu>(this, iid, obj);
}

IMPLEMENT_REFCOUNT(TestContextMenu)

}  // namespace host
