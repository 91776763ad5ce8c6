#include "os/thread.h"

#include "os/sim/machine.h"

namespace os {

bool StartWorkerThread(WorkerBody body, int task) {
    sim::Machine& m = sim::machine();
    m.calls.push_back("CreateThread");
    if (m.threadCreationFails) {
        return false;
    }
    // The thread runs when the test lets it (sim::RunPendingThreads).
    m.pendingThreads.push_back(sim::PendingThread{body, task});
    ++m.threadsStarted;
    return true;
}

} // namespace os
