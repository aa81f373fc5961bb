#pragma once

// The middle of a benchmark's rounds: steadier than the mean when one round hits a cold cache.

#include <algorithm>
#include <vector>

namespace tarvo::bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace tarvo::bench
