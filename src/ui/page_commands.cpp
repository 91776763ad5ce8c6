#include "ui/page_commands.h"

#include "bench/benchmark_page.h"
#include "gaming/gaming_page.h"
#include "scan/overview_page.h"

bool HandleGamingBenchmarkCommand(CommandId id) {
    if (id >= cmd::FirstBrowserRow && id <= cmd::EndSession) {
        return HandleGamingCommand(id);
    }
    if (id >= cmd::RecordBefore && id <= cmd::CancelSample) {
        return HandleBenchmarkCommand(id);
    }
    if (id == cmd::TaskManager) {
        OpenTaskManager();
        return true;
    }
    return false;
}
