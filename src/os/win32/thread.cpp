#include "os/thread.h"

#include <windows.h>

#include <cstdint>

namespace os {

namespace {

// Written on the interface thread before CreateThread, which orders it before the
// new thread's first read. Every worker runs the same body.
WorkerBody workerBody = nullptr;

DWORD WINAPI WorkerThreadStart(LPVOID parameter) {
    workerBody(static_cast<int>(reinterpret_cast<intptr_t>(parameter)));
    return 0;
}

} // namespace

bool StartWorkerThread(WorkerBody body, int task) {
    workerBody = body;
    HANDLE thread = CreateThread(nullptr, 0, WorkerThreadStart,
                                 reinterpret_cast<LPVOID>(static_cast<intptr_t>(task)), 0, nullptr);
    if (!thread) {
        return false;
    }
    CloseHandle(thread); // never joined or waited for
    return true;
}

} // namespace os
