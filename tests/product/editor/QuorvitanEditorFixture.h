#pragma once

// A Quorvitan instance whose editor is built on a graphics object of the test's making: it counts
// the images it is asked to load, and can be told to answer one of them as missing or as damaged
// (decoded to the wrong size). The instance has an image cache of its own, so that every fixture
// starts from an empty cache. The test's thread made the editor and is its UI thread.

#include "framework/editor/ICanvas.h"
#include "framework/editor/IImageCache.h"
#include "framework/editor/IWidget.h"
#include "product/Quorvitan.h"
#include "raster/RasterMemBitmap.h"
#include "raster/RasterSysBitmap.h"
#include "tests/product/QuorvitanFixture.h"
#include "tools/host/HostContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace quorvitan_test
{

// What the loader answers for one resource id.
enum class ImageFault
{
    kNone,
    kMissing,
    kDamaged,
};

class ImageLoaderCanvas : public ICanvas
{
public:
    // The loader's behaviour for the next instances made on this thread.
    struct Setting
    {
        int32_t faultyId = -1;
        ImageFault fault = ImageFault::kNone;
        int loads = 0;
    };
    static Setting& Current()
    {
        static Setting setting;
        return setting;
    }

    using ICanvas::ICanvas;

    static ICanvas* Make(IEffectBase* plug, int32_t width, int32_t height, int32_t fps)
    {
        return new ImageLoaderCanvas(plug, width, height, fps);
    }

    // The text entries begun: over which box, starting with which text.
    void BeginTextEntry(IWidget*, const ITextStyle&, const IBounds* box, const char* text, const IParamRecord*) override
    {
        entryBox = *box;
        entryText = text;
        ++entries;
    }
    IBounds entryBox;
    std::string entryText;
    int entries = 0;

    std::unique_ptr<RasterMemBitmap> LoadImageResource(int32_t resourceId, const char* fileName) override
    {
        Setting& setting = Current();
        ++setting.loads;
        if (resourceId == setting.faultyId)
        {
            switch (setting.fault)
            {
            case ImageFault::kNone: break;
            case ImageFault::kMissing: return nullptr;
            case ImageFault::kDamaged: return RasterMemBitmap::Create(3, 2);
            }
        }
        return ICanvas::LoadImageResource(resourceId, fileName);
    }
};

class QuorvitanEditorTest : public ::testing::Test
{
protected:
    QuorvitanEditorTest() { Make(-1, ImageFault::kNone); }
    ~QuorvitanEditorTest() override
    {
        if (plugin != nullptr) plugin->release();
    }

    // Replaces the instance by one whose loader answers the id with the fault, from an empty
    // image cache.
    void Make(int32_t faultyId, ImageFault fault)
    {
        if (plugin != nullptr) plugin->release();
        plugin = nullptr;
        images = std::make_unique<IImageCache>();
        ImageLoaderCanvas::Current() = ImageLoaderCanvas::Setting{faultyId, fault, 0};
        plugin = new Quorvitan(EditorSource{&ImageLoaderCanvas::Make, images.get(), nullptr});
    }

    ICanvas& Editor() { return *plugin->Editor(); }
    ImageLoaderCanvas& Loader() { return static_cast<ImageLoaderCanvas&>(Editor()); }
    IWidget* Control(int32_t index) { return Editor().GetControl(index); }
    uint32_t Pixel(int32_t x, int32_t y) { return Editor().BackBuffer()->PixelAt(x, y); }
    // One tick as the window's timer makes it: apply the hand-over, paint what is dirty.
    bool Tick() { return Editor().PaintFrame(); }
    // Everything painted once, as a window that has just opened.
    void PaintAll()
    {
        Editor().OpenEditorWindow(nullptr);
        Tick();
    }

    // The plug-in side's steps, as the host's processing call makes them, on this thread.
    void SetPlain(int index, double value)
    {
        plugin->ParamRecordAt(index)->value = value;
        plugin->ParamChanged(index);
    }
    void Note(uint8_t status, uint8_t velocity)
    {
        ITimedMidiMessage message{0, status, 60, velocity};
        plugin->DispatchMidiMessage(message);
    }
    // frames of silence through the block processing (at most kMaxFrames at a time).
    void Render(int frames)
    {
        while (frames > 0)
        {
            const int n = frames < kMaxFrames ? frames : kMaxFrames;
            double* in[2] = {input[0], input[1]};
            double* out[2] = {output[0], output[1]};
            plugin->ProcessAudioBlock(in, out, n);
            frames -= n;
        }
    }

    static constexpr int kMaxFrames = 512;
    double input[2][kMaxFrames] = {};
    double output[2][kMaxFrames] = {};
    std::unique_ptr<IImageCache> images;
    Quorvitan* plugin = nullptr;
    host::HostContext hostContext;
};

}  // namespace quorvitan_test
