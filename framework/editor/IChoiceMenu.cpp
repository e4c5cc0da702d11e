#include "framework/editor/IChoiceMenu.h"

#include <cstring>
#include <new>

IChoiceMenu::~IChoiceMenu()
{
    items.DeleteAllOwned<IChoiceMenuItem>();
}

bool IChoiceMenu::AddItem(const char* text, int32_t flags)
{
    IChoiceMenuItem* item = new (std::nothrow) IChoiceMenuItem;
    if (item == nullptr) return false;
    if (text != nullptr) item->text.Write(0, text, static_cast<int32_t>(std::strlen(text)));
    item->flags = flags;
    return items.AddOwned(item);
}
