#pragma once

// An editor of the product's size and make-up, for the benchmarks of painting: 406 × 388 pixels,
// 25 controls (a background, four curve drawings, five knobs with value texts, two model selectors
// with labels, six switches, a closed overlay, a trigger and a reset button, an envelope history,
// and the overlay's two links and text, hidden while it is closed), drawn from images of the
// product's sizes. Made, drawn and destroyed on one thread.

#include "framework/editor/ICanvas.h"
#include "raster/RasterMemBitmap.h"
#include "tests/framework/core/TestEffect.h"

#include <memory>
#include <vector>

class TextKnob;

class ProductSizedEditor
{
public:
    static constexpr int32_t kWidth = 406;
    static constexpr int32_t kHeight = 388;
    static constexpr int32_t kControls = 25;

    ProductSizedEditor();

    ProductSizedEditor(const ProductSizedEditor&) = delete;
    ProductSizedEditor& operator=(const ProductSizedEditor&) = delete;

    ICanvas& Editor() { return *editor; }
    // Every control and the back buffer are there.
    bool Complete() const { return editor->ControlCount() == kControls && editor->BackBuffer() != nullptr; }

private:
    void Add(IWidget* control);
    void AddKnob(TextKnob* knob);
    void AddHidden(IWidget* control);

    TestEffect effect;
    ICanvas* editor;
    std::vector<std::unique_ptr<RasterMemBitmap>> images;
};
