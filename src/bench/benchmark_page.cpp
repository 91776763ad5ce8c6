#include "bench/benchmark_page.h"

#include "core/app_state.h"

namespace {
constexpr int kBenchmarkSubPages = 2;
}

void PaintBenchmarkPage() {
    // The frame's pager pages between usage and frame times; their contents
    // land with the benchmark pages.
    appState.pageCount = kBenchmarkSubPages;
}

bool HandleBenchmarkCommand(CommandId /*id*/) {
    // The record, import and cancel commands land with the benchmark pages.
    return false;
}
