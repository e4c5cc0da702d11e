// Repaints an editor of the product's size and make-up (ProductSizedEditor.h) a number of times,
// for counting the instructions of one full RenderArea under callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='ICanvas::RenderArea*' quorvitan_editor_instructions
//
// The counts of the first repaint, which makes the fonts, are dropped. On standard output:
// "renders N", the repaints that the totals are to be divided by. Exit 1 when the editor could
// not be built.

#include "tests/benchmarks/ProductSizedEditor.h"

#include <valgrind/callgrind.h>

#include <cstdio>

namespace
{
constexpr int kMeasuredRenders = 20;
}  // namespace

int main()
{
    ProductSizedEditor product;
    if (!product.Complete()) return 1;
    const IBounds whole{0, 0, ProductSizedEditor::kWidth, ProductSizedEditor::kHeight};
    product.Editor().RenderArea(whole);
    CALLGRIND_ZERO_STATS;
    for (int render = 0; render < kMeasuredRenders; ++render) product.Editor().RenderArea(whole);
    std::printf("renders %d\n", kMeasuredRenders);
    return 0;
}
