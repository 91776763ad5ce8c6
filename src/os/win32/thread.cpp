#include "os/thread.h"

#include <windows.h>

#include <cstdlib>

namespace os {

namespace {

// What one thread runs, handed to it through CreateThread (which orders these
// writes before the new thread's first read) and freed by the thread. The
// worker and the frame reading may start threads close together, so each
// carries its own body.
struct ThreadStart {
    WorkerBody body;
    int task;
};

// Reserved, not committed: the tasks keep their large buffers in process-wide
// state, so a worker touches a few pages of it and the pages Windows (or Wine,
// which keeps an ended thread's stack for a while) holds stay few.
constexpr SIZE_T kWorkerStackBytes = 256 * 1024;

DWORD WINAPI WorkerThreadStart(LPVOID parameter) {
    const ThreadStart start = *static_cast<ThreadStart*>(parameter);
    std::free(parameter);
    start.body(start.task);
    return 0;
}

} // namespace

bool StartWorkerThread(WorkerBody body, int task) {
    ThreadStart* start = static_cast<ThreadStart*>(std::malloc(sizeof(ThreadStart)));
    if (start == nullptr) {
        return false;
    }
    start->body = body;
    start->task = task;
    HANDLE thread = CreateThread(nullptr, kWorkerStackBytes, WorkerThreadStart, start,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        std::free(start);
        return false;
    }
    CloseHandle(thread); // never joined or waited for
    return true;
}

} // namespace os
