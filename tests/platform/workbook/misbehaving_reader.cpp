// Stands in for the .xls reader program and misbehaves the way the file's name says, so the
// limits it runs under can be shown to hold:
//   allocate  takes memory without end (exits 3 once it is refused, 4 past 8 GB: no limit held)
//   loop      spins on the processor      sleep   waits without end
//   flood     answers without end         crash   aborts after half an answer
//   garbage   answers with a broken stream and ends well
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string file = argv[1];
    const auto is = [&file](const char* name) { return file.find(name) != std::string::npos; };
    if (is("allocate")) {
        constexpr std::size_t kChunk = 16u << 20;
        for (std::size_t total = 0; total < (8ull << 30); total += kChunk) {
            void* p = std::malloc(kChunk);
            if (!p)
                return 3;
            std::memset(p, 1, kChunk);
        }
        return 4;
    }
    if (is("loop")) {
        volatile unsigned long n = 0;
        for (;;)
            n = n + 1;
    }
    if (is("sleep")) {
        std::signal(SIGXCPU, SIG_IGN);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::fputs("XLSCELLS 1\n", stdout);
    if (is("flood")) {
        for (;;)
            std::fputs("C 1 1 S 1\nx\n", stdout);
    }
    if (is("crash")) {
        std::fputs("C 1 1 S 4\nTask\n", stdout);
        std::fflush(stdout);
        std::abort();
    }
    if (is("garbage")) {
        std::fputs("C 1 1 S 400\nTask\nEND 1\n", stdout);
        return 0;
    }
    return 2;
}
