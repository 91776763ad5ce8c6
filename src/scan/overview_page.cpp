#include "scan/overview_page.h"

#include "core/app_state.h"

namespace {
constexpr int kOverviewSubPages = 4;
}

void PaintOverviewPage() {
    // The frame's pager pages through the four sub-pages; their contents land
    // with the overview.
    appState.pageCount = kOverviewSubPages;
}

void OpenTaskManager() {
    // Lands with the overview's performance checks.
}
