// Building per-frame CSV captures as text for the import tests.
#pragma once

#include <fstream>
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

// kHeader and count rows of 16 ms.
inline std::string Capture(int count) {
    return kHeader + Rows(count, "16");
}

inline FrameImportResult Read(const std::string& bytes, FrameCapture* capture) {
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    return ReadFrameCapture(MemoryByteSource(&memory), capture);
}

} // namespace capture_text
