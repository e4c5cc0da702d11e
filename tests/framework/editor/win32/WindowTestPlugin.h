#pragma once

// A plug-in over the VST 3 adapter whose editor is a real Win32 window: a knob with its value text
// below it (a press on the text opens a text entry), a switch, and a list parameter whose control
// opens the choice menu on a left press. Each control draws frames of one flat colour, so that the
// tests can tell its state from the window's pixels.
//
// It switches on what a product may leave off: hover tracking and tooltips (the knob has a
// tooltip, the switch none), text controls that show the knob's value text and name, and a
// fallback control that takes the key 'K' when no control is under the mouse. Resize gives the
// editor a new size and adds the controls again.

#include "framework/editor/IBitmapWidget.h"
#include "framework/editor/ISwitchWidget.h"
#include "framework/editor/ITextWidget.h"
#include "framework/editor/win32/ICanvasWin.h"
#include "framework/vst3/IEffectVST3.h"
#include "raster/RasterMemBitmap.h"
#include "tests/framework/editor/StripImage.h"
#include "tests/framework/editor/TextKnob.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace window_test
{

class WindowTestPlugin : public IEffectVST3
{
public:
    enum Param
    {
        kLevel,  // number 0 .. 1
        kHold,   // switch
        kModel,  // list of three
        kCount,
    };

    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 100;
    static constexpr int32_t kKnobFrames = 5;
    static constexpr const char* kModelTexts[3] = {"analog 1", "analog 2", "digital"};

    // 0x00RRGGBB, as the window's pixels read back.
    static constexpr uint32_t kBackground = 0x808080u;
    static constexpr uint32_t kKnobColours[kKnobFrames] = {0x100000u, 0x200000u, 0x300000u, 0x400000u, 0x500000u};
    static constexpr uint32_t kSwitchColours[2] = {0x001000u, 0x002000u};
    static constexpr uint32_t kListColours[3] = {0x000010u, 0x000020u, 0x000030u};

    static constexpr IBounds kKnobBounds{10, 10, 30, 40};
    static constexpr int32_t kSwitchX = 40;
    static constexpr int32_t kSwitchY = 10;
    static constexpr IBounds kListBounds{60, 10, 100, 20};
    static constexpr IBounds kValueTextBounds{40, 50, 150, 64};
    static constexpr IBounds kNameTextBounds{40, 66, 150, 80};
    static constexpr const char* kKnobTooltip = "level of the test signal";
    // A mark that follows the level through an aux link, and a button that grows the editor.
    static constexpr IBounds kLevelMarkBounds{120, 30, 140, 40};
    static constexpr IBounds kGrowButtonBounds{140, 10, 150, 20};
    static constexpr int32_t kGrowth = 20;
    // The key that the fallback control takes ('K').
    static constexpr int32_t kFallbackKey = 15 + ('K' - 'A');
    // The background image is larger than the editor, so that a larger editor is covered too.
    static constexpr int32_t kBackgroundImageWidth = 320;
    static constexpr int32_t kBackgroundImageHeight = 200;

    WindowTestPlugin() : IEffectVST3(Config())
    {
        ParamRecordAt(kLevel)->InitAsNumber("level", 0.5, 0.0, 1.0, 0.01, "", 1.0);
        ParamRecordAt(kHold)->InitAsSwitch("hold");
        IParamRecord* model = ParamRecordAt(kModel);
        model->type = kParamList;
        model->InitAsNumber("model", 1.0, 0.0, 2.0, 1.0, "", 1.0);
        for (int i = 0; i < 3; ++i) model->AddCaption(i, kModelTexts[i], 0.0);
        MakeEditor();
    }

    ICanvasWin* Canvas() const { return static_cast<ICanvasWin*>(Editor()); }

    // The controls, in paint order, showing the parameters' values: again after the editor was
    // resized, which deletes them.
    void AddControls()
    {
        AddControls(Canvas());
        RefreshParamControls();
    }
    void ViewResizeDone() override { ++viewResizes; }
    int viewResizes = 0;

    // Shows the frame of the level's value that reaches it through its aux link.
    class LevelMark : public IWidget
    {
    public:
        LevelMark(IEffectBase* plug, const IImageStrip& strip)
            : IWidget(plug, kLevelMarkBounds, -1, IBlendMode{IBlendMode::kCopy, 1.0f}), strip(strip)
        {
            AddAuxLink(kLevel);
        }
        bool Render(ICanvas& graphics) override
        {
            return graphics.BlitFrame(&strip, &bounds, strip.FrameFor(AuxLinkAt(0)->value), &blend);
        }

    private:
        IImageStrip strip;
    };

    // Grows the editor when pressed: the resize comes from inside the button's own handler, which
    // goes on using the button afterwards. Counts the buttons deleted while their handler ran.
    class GrowButton : public IWidget
    {
    public:
        explicit GrowButton(WindowTestPlugin* plugin)
            : IWidget(plugin, kGrowButtonBounds, -1, IBlendMode{}), plugin(plugin)
        {
        }
        ~GrowButton() override
        {
            if (handling) ++deletedWhileHandling;
        }
        void MousePressed(int32_t, int32_t, const IMouseKeys&) override
        {
            handling = true;
            ICanvasWin* canvas = plugin->Canvas();
            canvas->ResizeEditor(canvas->Width() + kGrowth, canvas->Height());
            plugin->AddControls();
            value = 1.0;
            MarkDirty(false);
            handling = false;
        }
        bool Render(ICanvas&) override { return true; }

        static inline int deletedWhileHandling = 0;

    private:
        WindowTestPlugin* plugin;
        bool handling = false;
    };

    // The control that takes the keys no other control takes: it keeps them and takes 'K' only.
    class KeyTaker : public IWidget
    {
    public:
        explicit KeyTaker(IEffectBase* plug) : IWidget(plug, IBounds{}, -1, IBlendMode{}) {}
        bool KeyPressed(int32_t, int32_t, int32_t key) override
        {
            keys.push_back(key);
            return key == kFallbackKey;
        }
        bool Render(ICanvas&) override { return true; }
        std::vector<int32_t> keys;
    };
    KeyTaker* Keys() const { return static_cast<KeyTaker*>(Canvas()->FallbackKeyControl()); }

    // The knob: its frame above, its value text in the lowest rows, where a press opens a text entry.
    class Knob : public TextKnob
    {
    public:
        static constexpr int32_t kTextHeight = 10;
        Knob(IEffectBase* plug, const IBounds& bounds, int32_t paramIndex, const IImageStrip& strip)
            : TextKnob(plug, bounds, paramIndex, strip, kTextHeight)
        {
            entryDisabled = false;
        }
        void MousePressed(int32_t x, int32_t y, const IMouseKeys& keys) override
        {
            if (keys.left && y >= bounds.B - kTextHeight)
                RequestValueEntry();
            else
                TextKnob::MousePressed(x, y, keys);
        }
    };

    // The list: a frame per choice; a left press offers the choices in a menu.
    class ListControl : public IBitmapWidget
    {
    public:
        ListControl(IEffectBase* plug, int32_t x, int32_t y, int32_t paramIndex, const IImageStrip& strip)
            : IBitmapWidget(plug, x, y, paramIndex, strip, IBlendMode::kCopy)
        {
            entryDisabled = false;
        }
        void MousePressed(int32_t, int32_t, const IMouseKeys& keys) override
        {
            if (keys.left) RequestValueEntry();
        }
    };

private:
    static IEffectConfig Config()
    {
        IEffectConfig config;
        config.paramCount = kCount;
        config.presetCount = 1;
        config.effectName = "WindowTestPlugin";
        return config;
    }

    static constexpr uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

    void MakeEditor()
    {
        auto* canvas = new ICanvasWin(this, kWidth, kHeight, 40);
        // The module that holds this code: the test program, or the test plug-in's own module.
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&WindowTestPlugin::Opaque), &module);
        canvas->SetModuleInstance(module);
        using editor_test::StripImage;
        backgroundImage = StripImage(kBackgroundImageWidth, kBackgroundImageHeight, {Opaque(kBackground)});
        knobImage = StripImage(20, 20,
                               {Opaque(kKnobColours[0]), Opaque(kKnobColours[1]), Opaque(kKnobColours[2]),
                                Opaque(kKnobColours[3]), Opaque(kKnobColours[4])});
        switchImage = StripImage(10, 10, {Opaque(kSwitchColours[0]), Opaque(kSwitchColours[1])});
        listImage = StripImage(40, 10, {Opaque(kListColours[0]), Opaque(kListColours[1]), Opaque(kListColours[2])});
        AddControls(canvas);
        canvas->SetHoverEnabled(true);
        canvas->SetTooltipsEnabled(true);
        canvas->SetFallbackKeyControl(new KeyTaker(this));
        AttachEditor(canvas);
    }

    void AddControls(ICanvasWin* canvas)
    {
        const IImageStrip background{backgroundImage.get(), canvas->Width(), canvas->Height(), 1, false};
        const IImageStrip knobStrip{knobImage.get(), 20, 20 * kKnobFrames, kKnobFrames, false};
        const IImageStrip switchStrip{switchImage.get(), 10, 20, 2, false};
        const IImageStrip listStrip{listImage.get(), 40, 30, 3, false};
        canvas->AppendControl(new IBitmapWidget(this, 0, 0, -1, background, IBlendMode::kCopy));
        auto* knob = new Knob(this, kKnobBounds, kLevel, knobStrip);
        canvas->AppendControl(knob);
        canvas->AppendControl(new ISwitchWidget(this, kSwitchX, kSwitchY, kHold, switchStrip, IBlendMode::kCopy));
        canvas->AppendControl(new ListControl(this, kListBounds.L, kListBounds.T, kModel, listStrip));
        auto* valueText = new ITextWidget(this, kValueTextBounds, ITextStyle{}, "");
        auto* nameText = new ITextWidget(this, kNameTextBounds, ITextStyle{}, "");
        canvas->AppendControl(valueText);
        canvas->AppendControl(nameText);
        knob->SetLinkedTextControls(valueText, nameText);
        knob->SetTooltip(kKnobTooltip);
        canvas->AppendControl(new LevelMark(this, knobStrip));
        canvas->AppendControl(new GrowButton(this));
    }

    std::unique_ptr<RasterMemBitmap> backgroundImage;
    std::unique_ptr<RasterMemBitmap> knobImage;
    std::unique_ptr<RasterMemBitmap> switchImage;
    std::unique_ptr<RasterMemBitmap> listImage;
};

}  // namespace window_test
