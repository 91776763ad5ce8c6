#include "gaming/gaming_page.h"

void PaintGamingPage() {
    // The browser list and the session panel land with the Gaming Mode page.
}

bool HandleGamingBenchmarkCommand(CommandId /*id*/) {
    // The Gaming Mode and Benchmark commands land with their pages; until then
    // the dispatcher treats them as ids without an effect.
    return false;
}
