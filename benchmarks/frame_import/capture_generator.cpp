#include "capture_generator.h"

#include <cstdint>
#include <cstdio>

namespace {

// xorshift64*: the same capture on every run and machine.
struct Random {
    uint64_t state;
    double Next() { // [0, 1)
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<double>((state * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
    }
};

} // namespace

std::string GenerateCapture(int rows) {
    std::string text =
        "Application,ProcessID,SwapChainAddress,Runtime,SyncInterval,PresentFlags,AllowsTearing,PresentMode,"
        "Dropped,TimeInSeconds,MsBetweenPresents,MsBetweenDisplayChange,MsInPresentAPI,MsUntilRenderComplete,"
        "MsUntilDisplayed,WasBatched,DwmNotified,MsUntilRenderStart,MsGPUActive,QPCTime\n";
    text.reserve(static_cast<size_t>(rows) * 190 + text.size());
    Random random{0x9E3779B97F4A7C15ULL};
    double seconds = 3.25;
    uint64_t qpc = 48213377001ULL;
    char row[512];
    for (int i = 0; i < rows; ++i) {
        double frame = 6.2 + 1.4 * random.Next();
        if (random.Next() < 0.004) {
            frame += 8.0 + 40.0 * random.Next(); // a hitch
        }
        seconds += frame / 1000.0;
        qpc += static_cast<uint64_t>(frame * 10000.0);
        const int dropped = random.Next() < 0.01 ? 1 : 0;
        const int length = std::snprintf(
            row, sizeof row,
            "\"Ashen Reach, Director's Cut.exe\",18244,0x000001F2A3B4C5D0,DXGI,0,512,1,Hardware: Independent Flip,"
            "%d,%.6f,%.3f,%.3f,%.3f,%.3f,%.3f,0,0,%.3f,%.3f,%llu\n",
            dropped, seconds, frame, dropped ? 0.0 : frame + 0.05 * random.Next(), 0.18 + 0.1 * random.Next(),
            1.2 + random.Next(), 7.0 + 2.0 * random.Next(), 0.4 + 0.2 * random.Next(),
            4.5 + 1.5 * random.Next(), static_cast<unsigned long long>(qpc));
        text.append(row, static_cast<size_t>(length));
    }
    return text;
}
