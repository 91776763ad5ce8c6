#include "os/accessibility.h"

#include "os/sim/machine.h"

namespace os {

void PublishAccessibleTree(const AccessibleElement* elements, const int32_t* count) {
    sim::Machine& m = sim::machine();
    m.screenReader.accessibleElements = elements;
    m.screenReader.accessibleCount = count;
}

void RaiseAccessibleEvent(WindowHandle, AccessibleEvent event, int elementIndex) {
    sim::Machine& m = sim::machine();
    m.screenReader.accessibleEvents.push_back(
        {event, elementIndex, m.screenReader.accessibleElements[elementIndex].name});
}

} // namespace os
