#pragma once

namespace os {

// MessageBeep(MB_ICONWARNING).
void BeepWarning();

} // namespace os
