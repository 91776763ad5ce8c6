#include "core/pager.h"

#include "core/accessible.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"

void DrawPager(const os::CanvasBox& previous, const os::CanvasBox& pageNumber, const os::CanvasBox& next) {
    if (appState.pageCount < 2) {
        return;
    }
    DrawButton(previous, L"Previous", appState.pageIndex > 0 ? cmd::PreviousPage : cmd::None, false);
    wchar_t text[32];
    FormatText(text, L"%d / %d", appState.pageIndex + 1, appState.pageCount);
    DrawLabel(pageNumber, kFontButton, palette::SecondaryText, text, kTextCentred);
    AddAccessibleText(pageNumber, text, 0);
    DrawButton(next, L"Next", appState.pageIndex + 1 < appState.pageCount ? cmd::NextPage : cmd::None, false);
}
