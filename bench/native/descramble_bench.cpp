// descramble_bench [MEBIBYTES [RUNS]]: single-thread throughput of each
// descrambler route against memcpy of the same buffer, on this machine.
// Each run times every contender once, in turn, so that they share the
// machine's state; the medians are printed as
//   memcpy<TAB>MB/S
//   route<TAB>NAME<TAB>MB/S<TAB>RATIO_TO_MEMCPY
//   fastest<TAB>NAME
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "install/descramble.h"

static double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char** argv) {
    unsigned long mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    if (mebibytes == 0 || mebibytes > 2048 || runs < 1) {
        std::fprintf(stderr, "usage: descramble_bench [MEBIBYTES (1-2048) [RUNS]]\n");
        return 2;
    }
    const uint32_t size = static_cast<uint32_t>(mebibytes << 20);
    // Touched before timing, so that page faults are not counted.
    std::vector<unsigned char> source(size), target(size);
    for (uint32_t i = 0; i < size; ++i) source[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    std::memcpy(target.data(), source.data(), size);

    std::vector<DescrambleRoute> routes;
    for (int r = 0; r < DESCRAMBLE_ROUTE_COUNT; ++r)
        if (DescrambleRouteAvailable(static_cast<DescrambleRoute>(r))) routes.push_back(static_cast<DescrambleRoute>(r));

    std::vector<double> copyTimes;
    std::vector<std::vector<double>> routeTimes(routes.size());
    volatile unsigned char sink = 0;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(target.data(), source.data(), size);
        copyTimes.push_back(Seconds(start));
        sink = sink ^ target[run % size];
        for (size_t r = 0; r < routes.size(); ++r) {
            start = std::chrono::steady_clock::now();
            DescrambleByRoute(routes[r], target.data(), size, PACKAGE_SEED);
            routeTimes[r].push_back(Seconds(start));
            sink = sink ^ target[(run * 7919u) % size];
        }
    }
    const double megabytes = size / 1e6;
    const double copyRate = megabytes / Median(copyTimes);
    std::printf("buffer\t%lu MiB\t%d runs\n", mebibytes, runs);
    std::printf("memcpy\t%.0f\n", copyRate);
    for (size_t r = 0; r < routes.size(); ++r) {
        double rate = megabytes / Median(routeTimes[r]);
        std::printf("route\t%s\t%.0f\t%.2f\n", DescrambleRouteName(routes[r]), rate, rate / copyRate);
    }
    std::printf("fastest\t%s\n", DescrambleRouteName(FastestDescrambleRoute()));
    (void)sink;
    return 0;
}
