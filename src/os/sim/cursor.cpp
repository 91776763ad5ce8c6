#include "os/cursor.h"

#include "os/sim/machine.h"

namespace os {

void SetCursorShape(CursorShape shape) {
    sim::machine().input.cursors.push_back(shape == CursorShape::Hand ? "IDC_HAND" : "IDC_ARROW");
}

} // namespace os
