#include "os/sound.h"

#include <windows.h>

namespace os {

void BeepWarning() {
    MessageBeep(MB_ICONWARNING);
}

} // namespace os
