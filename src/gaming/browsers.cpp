#include "gaming/browsers.h"

void EnumerateBrowsers() {
    // The process discovery lands with Gaming Mode.
}
