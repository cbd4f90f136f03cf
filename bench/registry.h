// The benchmarks of glimbench: each area's file registers named benchmarks; main runs the
// ones whose names contain the filter given on the command line.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace glim::bench {

struct Benchmark {
    std::string name;
    std::function<void()> run;
};

std::vector<Benchmark>& benchmarks();

struct Registrar {
    Registrar(const char* name, std::function<void()> run) { benchmarks().push_back({name, std::move(run)}); }
};

// Median wall time of `runs` calls, in milliseconds; `setup` runs before each call, untimed.
double median_ms(int runs, const std::function<void()>& body, const std::function<void()>& setup = {});

// The same as median_ms, but the CPU time of the whole process (every thread) per call.
double median_cpu_ms(int runs, const std::function<void()>& body, const std::function<void()>& setup = {});

// One line per figure: ours, the peer, their ratio and the goal.
void report(const std::string& figure, double ours_ms, const std::string& peer, double peer_ms,
            const std::string& goal);

}  // namespace glim::bench
