// descramble_bench [MEBIBYTES [RUNS]]: single-thread throughput of each
// descrambler route on this machine, against two baselines over the same
// buffer: memcpy into a second buffer, and an in-place pass that reads and
// writes back every byte (what the descrambler does, without the keystream).
// Each run times every contender once, the order reversed on every other
// run, so that they share the machine's state and none always goes first.
// Rates are MB/s; ratios are the route's rate over the baseline's, both of
// the medians and run by run. Printed tab-separated:
//   buffer    MEBIBYTES MiB, RUNS runs
//   baseline  NAME  MIN  MEDIAN  MAX
//   route     NAME  MIN  MEDIAN  MAX  then for memcpy and then the in-place pass:
//             RATIO_OF_MEDIANS  RUN_RATIO_MIN  RUN_RATIO_MEDIAN  RUN_RATIO_MAX
//   fastest   NAME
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

// Every byte read and written back once, eight at a time.
static void InPlacePass(unsigned char* bytes, uint32_t length, uint64_t key) {
    for (uint32_t i = 0; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        word ^= key;
        std::memcpy(bytes + i, &word, 8);
    }
}

struct Figures {
    double min, median, max;
};

static Figures RatesOf(const std::vector<double>& seconds, double megabytes) {
    std::vector<double> rates;
    for (double s : seconds) rates.push_back(megabytes / s);
    std::sort(rates.begin(), rates.end());
    return {rates.front(), Median(rates), rates.back()};
}

// Run by run: the baseline's time over the route's, which is the route's
// rate over the baseline's.
static Figures RunRatios(const std::vector<double>& route, const std::vector<double>& baseline) {
    std::vector<double> ratios;
    for (size_t i = 0; i < route.size(); ++i) ratios.push_back(baseline[i] / route[i]);
    std::sort(ratios.begin(), ratios.end());
    return {ratios.front(), Median(ratios), ratios.back()};
}

int main(int argc, char** argv) {
    unsigned long mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    int runs = argc > 2 ? std::atoi(argv[2]) : 16;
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
        if (DescrambleRouteAvailable(static_cast<DescrambleRoute>(r)))
            routes.push_back(static_cast<DescrambleRoute>(r));

    // Contender 0 is memcpy, 1 the in-place pass, then the routes.
    const size_t contenders = 2 + routes.size();
    std::vector<std::vector<double>> times(contenders);
    volatile unsigned char sink = 0;
    for (int run = 0; run < runs; ++run) {
        for (size_t step = 0; step < contenders; ++step) {
            size_t c = run % 2 ? contenders - 1 - step : step;
            auto start = std::chrono::steady_clock::now();
            if (c == 0) std::memcpy(target.data(), source.data(), size);
            else if (c == 1) InPlacePass(target.data(), size, 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(run));
            else DescrambleByRoute(routes[c - 2], target.data(), size, PACKAGE_SEED);
            times[c].push_back(Seconds(start));
            sink = sink ^ target[(static_cast<uint32_t>(run) * 7919u + static_cast<uint32_t>(c)) % size];
        }
    }
    const double megabytes = size / 1e6;
    std::printf("buffer\t%lu MiB\t%d runs\n", mebibytes, runs);
    const char* baselines[2] = {"memcpy", "in-place pass"};
    Figures base[2];
    for (int b = 0; b < 2; ++b) {
        base[b] = RatesOf(times[b], megabytes);
        std::printf("baseline\t%s\t%.0f\t%.0f\t%.0f\n", baselines[b], base[b].min, base[b].median, base[b].max);
    }
    for (size_t r = 0; r < routes.size(); ++r) {
        Figures rate = RatesOf(times[2 + r], megabytes);
        std::printf("route\t%s\t%.0f\t%.0f\t%.0f", DescrambleRouteName(routes[r]), rate.min, rate.median, rate.max);
        for (int b = 0; b < 2; ++b) {
            Figures ratio = RunRatios(times[2 + r], times[b]);
            std::printf("\t%.2f\t%.2f\t%.2f\t%.2f", rate.median / base[b].median, ratio.min, ratio.median, ratio.max);
        }
        std::printf("\n");
    }
    std::printf("fastest\t%s\n", DescrambleRouteName(FastestDescrambleRoute()));
    (void)sink;
    return 0;
}
