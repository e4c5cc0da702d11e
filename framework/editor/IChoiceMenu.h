#pragma once

#include "framework/core/GrowString.h"
#include "framework/core/PointerList.h"

#include <cstdint>

class IChoiceMenu;

// One entry of a choice menu.
struct IChoiceMenuItem
{
    enum Flags : int32_t
    {
        kGreyed = 1,
        kDisabled = 2,
        kChecked = 4,
        kSeparator = 8,
    };

    GrowString text;
    // Not owned.
    IChoiceMenu* submenu = nullptr;
    int32_t flags = 0;
};

// A popup menu of choices, which the window layer shows (ICanvas::RunChoiceMenu) and which
// records the index of the chosen item. It owns its items. UI thread.
class IChoiceMenu
{
public:
    enum Numbering : int32_t
    {
        kTextOnly = 0,
        kOneDigit = 1,  // "%1d: %s"
        kTwoDigits = 2,
        kThreeDigits = 3,
    };

    IChoiceMenu() = default;
    ~IChoiceMenu();

    IChoiceMenu(const IChoiceMenu&) = delete;
    IChoiceMenu& operator=(const IChoiceMenu&) = delete;

    // Appends an item; false, with nothing added, when there is no room.
    bool AddItem(const char* text, int32_t flags);

    int32_t ItemCount() const { return items.Count(); }
    const IChoiceMenuItem* ItemAt(int32_t index) const { return static_cast<const IChoiceMenuItem*>(items.Get(index)); }

    int32_t numbering = kTextOnly;
    // -1 until an item is chosen.
    int32_t chosenIndex = -1;

private:
    PointerList items;
};
