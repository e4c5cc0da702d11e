#pragma once

// What the editor tests draw with and look at: images whose frames are solid colours, a graphics
// object that records what its window layer is asked to do, and a control that paints its bounds
// in one colour and counts how often it was painted. Everything runs on the test's own thread,
// which is the editor's.

#include "framework/editor/ICanvas.h"
#include "framework/editor/IChoiceMenu.h"
#include "framework/editor/IWidget.h"
#include "raster/RasterMemBitmap.h"
#include "raster/RasterSysBitmap.h"
#include "tests/framework/editor/StripImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Rectangles in failure messages as (L, T, R, B).
inline void PrintTo(const IBounds& bounds, std::ostream* out)
{
    *out << "(" << bounds.L << ", " << bounds.T << ", " << bounds.R << ", " << bounds.B << ")";
}

namespace editor_test
{

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

inline IImageStrip StripOf(RasterMemBitmap* image, int32_t frames)
{
    return IImageStrip{image, image->PixelWidth(), image->PixelHeight(), frames, false};
}

// A control that fills its bounds (inside the paint clip) with one colour.
class Patch : public IWidget
{
public:
    Patch(IEffectBase* plug, const IBounds& bounds, uint32_t colour, int32_t paramIndex = -1)
        : IWidget(plug, bounds, paramIndex, IBlendMode{IBlendMode::kCopy, 1.0f}),
          image(StripImage(bounds.Width(), bounds.Height(), {colour})), strip(StripOf(image.get(), 1))
    {
    }
    bool Render(ICanvas& graphics) override
    {
        ++renders;
        return graphics.BlitImage(&strip, &bounds, 0, 0, &blend);
    }

    int renders = 0;

private:
    std::unique_ptr<RasterMemBitmap> image;
    IImageStrip strip;
};

// Presses and releases as a trigger button's: pressed (1.0) while the mouse is down, lit (0.4)
// after the release, both handed to the plug-in.
template <typename Control>
class ThreeStates : public Control
{
public:
    using Control::Control;
    void MousePressed(int32_t, int32_t, const IMouseKeys&) override
    {
        this->value = 1.0;
        this->MarkDirty(true);
    }
    void MouseReleased(int32_t, int32_t, const IMouseKeys&) override
    {
        this->value = 0.4;
        this->MarkDirty(true);
    }
};

// A graphics object whose window layer only records: the areas presented, the menus run (with
// the answer the test chose), the text entries begun and the links opened.
class RecordingCanvas : public ICanvas
{
public:
    struct MenuItem
    {
        std::string text;
        int32_t flags;
    };
    struct TextEntry
    {
        IWidget* control;
        std::string text;
        IBounds box;
        const IParamRecord* record;
    };

    // withBackBuffer false: as before the plug-in base hands the editor its back buffer.
    explicit RecordingCanvas(IEffectBase* plug, int32_t width = 100, int32_t height = 80, bool withBackBuffer = true)
        : ICanvas(plug, width, height, 40)
    {
        if (withBackBuffer) PrepareBackBuffers();
    }

    bool PresentArea(const IBounds& area) override
    {
        presented.push_back(area);
        return true;
    }
    IChoiceMenu* RunChoiceMenu(IChoiceMenu* menu, const IBounds* box) override
    {
        menuItems.clear();
        for (int32_t i = 0; i < menu->ItemCount(); ++i)
            menuItems.push_back(MenuItem{menu->ItemAt(i)->text.Text(), menu->ItemAt(i)->flags});
        menuBox = *box;
        ++menus;
        if (choice < 0) return nullptr;
        menu->chosenIndex = choice;
        return menu;
    }
    void BeginTextEntry(IWidget* control, const ITextStyle&, const IBounds* box, const char* text,
                        const IParamRecord* record) override
    {
        entries.push_back(TextEntry{control, text, *box, record});
    }
    bool OpenLink(const char* url, const char*, const char*, const char* errorText) override
    {
        links.push_back(url);
        linkErrorTexts.push_back(errorText != nullptr ? errorText : "(none)");
        return linksOpen;
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return BackBuffer()->PixelAt(x, y); }
    void Fill(uint32_t colour) { BackBuffer()->Fill(colour); }

    std::vector<IBounds> presented;
    // The item the next menu answers with; -1: the menu is dismissed.
    int32_t choice = -1;
    int menus = 0;
    std::vector<MenuItem> menuItems;
    IBounds menuBox;
    std::vector<TextEntry> entries;
    std::vector<std::string> links;
    std::vector<std::string> linkErrorTexts;
    // What OpenLink answers.
    bool linksOpen = true;
};

}  // namespace editor_test
