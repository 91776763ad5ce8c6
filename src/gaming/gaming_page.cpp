#include "gaming/gaming_page.h"

void PaintGamingPage() {
    // The browser list and the session panel land with the Gaming Mode page.
}

bool HandleGamingCommand(CommandId /*id*/) {
    // The Gaming Mode commands land with their page; until then the dispatcher
    // treats them as ids without an effect.
    return false;
}
