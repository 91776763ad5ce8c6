// The worker thread.
#pragma once

namespace os {

using WorkerBody = void (*)(int task);

// CreateThread with a small reserved stack (the tasks keep large buffers off it), running body(task) at once;
// the handle is closed right away, the thread is never joined. False when Windows could not create it.
bool StartWorkerThread(WorkerBody body, int task);

} // namespace os
