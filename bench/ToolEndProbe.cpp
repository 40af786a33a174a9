// A game tool for the latency benchmark: waits the milliseconds of its
// environment's UCC_STANDIN_DELAY_AFTER_MS, writes the steady-clock time it
// ends at into "ended.txt" of its working directory and ends at once.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

int main() {
    const char* delay = std::getenv("UCC_STANDIN_DELAY_AFTER_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay ? std::atol(delay) : 0));
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    if (std::FILE* file = std::fopen("ended.txt", "w")) {
        std::fprintf(file, "%lld\n", nanoseconds);
        std::fclose(file);
    }
    ::_exit(0);
}
