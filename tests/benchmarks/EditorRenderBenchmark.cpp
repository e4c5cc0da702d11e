// Benchmark of one full repaint of an editor of the product's size and make-up
// (ProductSizedEditor.h): the time of one RenderArea of the whole editor, in nanoseconds.
// scripts/bench.sh also counts its instructions under callgrind.

#include "tests/benchmarks/ProductSizedEditor.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_EditorFullRepaint(benchmark::State& state)
{
    ProductSizedEditor product;
    ICanvas& editor = product.Editor();
    if (!product.Complete()) state.SkipWithError("editor not built");
    const IBounds whole{0, 0, ProductSizedEditor::kWidth, ProductSizedEditor::kHeight};
    editor.RenderArea(whole);  // makes the fonts
    for (auto _ : state) benchmark::DoNotOptimize(editor.RenderArea(whole));
}
BENCHMARK(BM_EditorFullRepaint)->Name("Editor/RenderArea/406x388/25controls")->Unit(benchmark::kNanosecond);

}  // namespace
