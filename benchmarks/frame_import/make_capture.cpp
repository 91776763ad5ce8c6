// Writes the generated benchmark capture: make_capture OUT.csv [ROWS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture_generator.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_capture OUT.csv [ROWS]\n");
        return 2;
    }
    const int rows = argc == 3 ? std::atoi(argv[2]) : 500000;
    const std::string text = GenerateCapture(rows);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "make_capture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
