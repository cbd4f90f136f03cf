// glimbench [FILTER]: runs every registered benchmark whose name contains FILTER.
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "registry.h"

namespace glim::bench {

// Runs the benchmarks picked by name and gives them their stopwatch and output line. main walks
// the list and calls each match, whose body times its work with the median functions and hands the
// results to report. The list is a local static, so it exists from its first use, even during the
// set-up of globals in another file.
std::vector<Benchmark>& benchmarks() {
    static std::vector<Benchmark> all;
    return all;
}

double median_ms(int runs, const std::function<void()>& body, const std::function<void()>& setup) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // Untimed. An empty std::function must be skipped, as calling it throws.
        if (setup) setup();
        auto start = std::chrono::steady_clock::now();
        body();
        auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // Nine runs give the fifth smallest, so a few slow outliers don't count. runs must be at least
    // 1.
    return times[times.size() / 2];
}

namespace {
double cpu_ms_now() {
    // Counts all threads of this process, but no child processes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}
}  // namespace

double median_cpu_ms(int runs, const std::function<void()>& body, const std::function<void()>& setup) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setup) setup();
        double start = cpu_ms_now();
        body();
        times.push_back(cpu_ms_now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const std::string& figure, double ours_ms, const std::string& peer, double peer_ms,
            const std::string& goal) {
    std::printf("%-52s %9.3f ms   %-22s %9.3f ms   ratio %6.2f   goal %s\n", figure.c_str(), ours_ms, peer.c_str(),
                peer_ms, peer_ms > 0 ? ours_ms / peer_ms : 0.0, goal.c_str());
    // Keeps finished lines from being lost if a later benchmark aborts.
    std::fflush(stdout);
}

}  // namespace glim::bench

int main(int argc, char** argv) {
    const char* filter = argc > 1 ? argv[1] : "";
    int ran = 0;
    for (const auto& benchmark : glim::bench::benchmarks()) {
        // An empty filter is found in every name, so no argument runs everything.
        if (!std::strstr(benchmark.name.c_str(), filter)) continue;
        benchmark.run();
        ++ran;
    }
    if (ran == 0) {
        std::fprintf(stderr, "glimbench: no benchmark matches \"%s\"; there are:\n", filter);
        for (const auto& benchmark : glim::bench::benchmarks()) std::fprintf(stderr, "  %s\n", benchmark.name.c_str());
        return 1;
    }
    return 0;
}
