#include "os/thread.h"

#include "os/sim/machine.h"

namespace os {

bool StartWorkerThread(WorkerBody body, int task) {
    if (sim::EnterCall(sim::Call::CreateThread) != 0) {
        return false;
    }
    sim::Machine& m = sim::machine();
    // The thread runs when the test lets it (sim::RunPendingThreads).
    m.threads.pendingThreads.push_back(sim::PendingThread{body, task});
    ++m.threads.threadsStarted;
    return true;
}

} // namespace os
