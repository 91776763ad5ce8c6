#include "os/thread.h"

#include <windows.h>

#include <cstdint>

namespace os {

namespace {

// Written on the interface thread before CreateThread, which orders it before the
// new thread's first read. Every worker runs the same body.
WorkerBody workerBody = nullptr;

// Reserved, not committed: the tasks keep their large buffers in process-wide
// state, so a worker touches a few pages of it and the pages Windows (or Wine,
// which keeps an ended thread's stack for a while) holds stay few.
constexpr SIZE_T kWorkerStackBytes = 256 * 1024;

DWORD WINAPI WorkerThreadStart(LPVOID parameter) {
    workerBody(static_cast<int>(reinterpret_cast<intptr_t>(parameter)));
    return 0;
}

} // namespace

bool StartWorkerThread(WorkerBody body, int task) {
    workerBody = body;
    HANDLE thread = CreateThread(nullptr, kWorkerStackBytes, WorkerThreadStart,
                                 reinterpret_cast<LPVOID>(static_cast<intptr_t>(task)),
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        return false;
    }
    CloseHandle(thread); // never joined or waited for
    return true;
}

} // namespace os
