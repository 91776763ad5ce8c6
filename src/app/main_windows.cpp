// The Windows entry point. The command line and the launcher's show state are ignored.
#include <windows.h>

#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return RunQuillmarsh();
}
