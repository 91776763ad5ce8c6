// Building per-frame CSV captures as text for the import tests.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "bench/frame_csv.h"

namespace capture_text {

// Where a file under tests/ is, named from there ("data/captures/...").
inline std::string TestFilePath(const std::string& relative) {
    const std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../" + relative;
}

// The bytes of that file; empty when it cannot be read.
inline std::string ReadTestFile(const std::string& relative) {
    std::ifstream file(TestFilePath(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline const std::string kHeader = "Application,ProcessID,SwapChainAddress,MsBetweenPresents\n";

inline std::string Row(const std::string& value, const std::string& application = "game.exe",
                       const std::string& processId = "4120", const std::string& swapChain = "0x1A2B") {
    return application + "," + processId + "," + swapChain + "," + value + "\n";
}

inline std::string Rows(int count, const std::string& value) {
    std::string rows;
    const std::string row = Row(value);
    rows.reserve(row.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows += row;
    }
    return rows;
}

// text count times over.
inline std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    repeated.reserve(text.size() * static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// kHeader and frames of about msPerFrame times scale, wandering (each frame
// keeping 0.7 of the last one's offset, plus a normal step of wander ms) with
// one in a hundred a hitch 2.5 times as long. The same seed gives the same
// frames at every scale, so After at scale 1.025 is a steady 2.5% loss.
inline std::string WanderingCapture(int frames, double msPerFrame, unsigned seed, double wander = 0.4,
                                    double scale = 1.0) {
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0.0, wander);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string bytes = kHeader;
    double carried = 0.0;
    char value[32];
    for (int i = 0; i < frames; ++i) {
        carried = 0.7 * carried + step(random);
        double ms = std::fabs(msPerFrame + carried) + 0.5;
        if (unit(random) < 0.01) {
            ms *= 2.5;
        }
        std::snprintf(value, sizeof value, "%.3f", ms * scale);
        bytes += Row(value);
    }
    return bytes;
}

// kHeader and count rows of 16 ms.
inline std::string Capture(int count) {
    return kHeader + Rows(count, "16");
}

inline FrameImportResult Read(const std::string& bytes, FrameCapture* capture) {
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    return ReadFrameCapture(MemoryByteSource(&memory), capture);
}

} // namespace capture_text
