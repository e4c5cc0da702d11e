// The window layer's portable parts: the addresses that OpenLink hands to the shell, and the
// editor without a window that the native build has.

#include "framework/editor/win32/ICanvasWin.h"
#include "tests/framework/editor/EditorTestPlugin.h"

#include <gtest/gtest.h>

namespace
{

TEST(ICanvasWinAddress, OnlyWebAddressesWithoutControlCharactersGoToTheShell)
{
    struct Case
    {
        const char* address;
        bool web;
    };
    for (const Case& c :
         {Case{"https://www.example.com/donate", true}, Case{"http://example.com", true},
          Case{"HTTPS://EXAMPLE.COM", true}, Case{"https://", false}, Case{"http:/example.com", false},
          Case{"notepad.exe", false}, Case{"C:\\Windows\\System32\\cmd.exe", false}, Case{"file:///C:/", false},
          Case{"javascript:alert(1)", false}, Case{"https://example.com/\r\ncalc", false},
          Case{"https://example.com/\x7F", false}, Case{"", false}, Case{nullptr, false}})
    {
        SCOPED_TRACE(c.address != nullptr ? c.address : "(null)");
        EXPECT_EQ(ICanvasWin::IsWebAddress(c.address), c.web);
    }
}

#if !defined(_WIN32)
TEST(ICanvasWinNative, OpensNoWindowAndOffersNoService)
{
    auto* plugin = new editor_test::EditorTestPlugin;
    ICanvasWin canvas(plugin, 40, 30, 40);
    int parent = 0;
    EXPECT_FALSE(canvas.HasWindowLayer());
    EXPECT_EQ(canvas.OpenEditorWindow(&parent), nullptr);
    EXPECT_EQ(canvas.WindowHandle(), nullptr);
    EXPECT_FALSE(canvas.OpenLink("https://example.com", nullptr, nullptr, nullptr));
    GrowString text("kept");
    EXPECT_FALSE(canvas.ClipboardText(&text));
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(canvas.RunChoiceMenu(nullptr, nullptr), nullptr);
    plugin->release();
}
#endif

}  // namespace
