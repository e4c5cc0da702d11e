// Repaints the product's own editor, with its images, a number of times, for counting the
// instructions of one full RenderArea under callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='ICanvas::RenderArea*' quorvitan_product_editor_instructions
//
// The counts of the first repaint, which makes the fonts, are dropped. On standard output:
// "renders N", the repaints that the totals are to be divided by. Exit 1 when the instance or
// its editor could not be made.

#include "framework/editor/ICanvas.h"
#include "product/Quorvitan.h"

#include <valgrind/callgrind.h>

#include <cstdio>

namespace
{
constexpr int kMeasuredRenders = 20;
}  // namespace

int main()
{
    Quorvitan* plugin = new Quorvitan;
    if (!plugin->ConstructionComplete() || plugin->Editor()->BackBuffer() == nullptr) return 1;
    ICanvas& editor = *plugin->Editor();
    const IBounds whole{0, 0, Quorvitan::kEditorWidth, Quorvitan::kEditorHeight};
    editor.RenderArea(whole);
    CALLGRIND_ZERO_STATS;
    for (int render = 0; render < kMeasuredRenders; ++render) editor.RenderArea(whole);
    std::printf("renders %d\n", kMeasuredRenders);
    plugin->release();
    return 0;
}
