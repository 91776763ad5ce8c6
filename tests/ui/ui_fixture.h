// An idle, eligible PC whose last painted frame is the System overview.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "support/sim_test.h"
#include "ui/frame.h"

class UiTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        CreateFonts();
        appState.systemDpi = 96;
        appState.busyPhase = Idle;
        appState.scan.eligible = 1;
        appState.pageId = PageSystemOverview;
        PaintFrame();
        machine().window.invalidations = 0;
        machine().window.repaintRequests = 0;
    }

    // A mouse message's lParam: client pixels packed as two signed 16-bit halves.
    static int64_t At(int x, int y) {
        return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                    static_cast<uint16_t>(x));
    }

    // Of the whole window.
    int Invalidations() { return machine().window.invalidations; }
    // Of anything: the whole window or where the frame changed.
    int RepaintRequests() { return machine().window.repaintRequests; }

    void SelectItems(std::initializer_list<int> items) {
        for (int item : items) {
            appState.itemSelected[item] = 1;
        }
    }

    int SelectedCount() {
        int count = 0;
        for (int selected : appState.itemSelected) {
            count += selected;
        }
        return count;
    }
};
