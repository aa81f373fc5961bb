#pragma once

// The smoke run of the benchmarks (TARVO_BENCH_SMOKE=1, as the test run sets it): every size at
// its smallest and every measurement once, so that a benchmark that no longer runs fails in
// seconds. The figures it prints mean nothing.

#include <cstdlib>

namespace tarvo::bench {

inline bool smokeRun()
{
    const char *v = std::getenv("TARVO_BENCH_SMOKE");
    return v != nullptr && std::atoi(v) > 0;
}

// `size` in a measured run, `smallest` in the smoke run.
template <typename T> T smokeOr(T size, T smallest)
{
    return smokeRun() ? smallest : size;
}

} // namespace tarvo::bench
