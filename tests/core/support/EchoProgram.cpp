// SPDX-License-Identifier: MIT
// A small program that the system tests start, the same on every platform:
//   print ARG...  writes each argument followed by "|"
//   zeros N       writes N zero bytes
//   both          writes "out" to its output and "err" to its errors
//   input         copies its input to its output
//   exit N        ends with exit code N after writing "partial"
//   end N         ends with exit code N, writing nothing
//   sleep MS      ends after MS milliseconds
// Nothing it writes holds a line end, which Windows' text mode would change.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "print") {
        for (int i = 2; i < argc; ++i)
            std::printf("%s|", argv[i]);
    } else if (mode == "zeros" && argc > 2) {
        for (long n = std::atol(argv[2]); n > 0; --n)
            std::fputc('\0', stdout);
    } else if (mode == "both") {
        std::fputs("out", stdout);
        std::fputs("err", stderr);
    } else if (mode == "input") {
        for (int c; (c = std::fgetc(stdin)) != EOF;)
            std::fputc(c, stdout);
    } else if (mode == "exit" && argc > 2) {
        std::fputs("partial", stdout);
        return std::atoi(argv[2]);
    } else if (mode == "end" && argc > 2) {
        return std::atoi(argv[2]);
    } else if (mode == "sleep" && argc > 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(argv[2])));
    } else {
        return 2;
    }
    return 0;
}
