// What a step, a frame and a file load cost, with no window: the orbit step against a bare loop
// of float additions, one frame into a counting GL sink, and reading a million-record file.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>
#include <vector>

#include "animation/orbit.h"
#include "gl_sink.h"
#include "render/frame.h"
#include "scene/belt.h"
#include "scene/planet.h"
#include "scene/planet_file.h"

// Every allocation of the process is counted, to show that a frame makes none.
static std::atomic<std::size_t> allocations{0};
// Not inlined, none of them: gcc would then see malloc() and free() on one side and the built-in
// new or delete on the other, and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::vector<planet> bodies(std::size_t count) {
    std::vector<planet> list;
    list.reserve(count);
    randomDraws draws;
    while (list.size() < count)
        appendBelt(list, draws);
    list.resize(count, list.front());
    return list;
}

void perBody(benchmark::State& state, std::size_t count) {
    state.counters["s/body"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void orbitStep(benchmark::State& state) {
    auto list = bodies(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        advanceOrbits(list);
        benchmark::ClobberMemory();
    }
    perBody(state, list.size());
}
BENCHMARK(orbitStep)->Arg(200)->Arg(10'000)->Arg(1'000'000);

// The floor: the same array, the same float addition, nothing else.
void bareFloatAdditions(benchmark::State& state) {
    auto list = bodies(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (planet& p : list)
            p.theta += p.getSpeed();
        benchmark::ClobberMemory();
    }
    perBody(state, list.size());
}
BENCHMARK(bareFloatAdditions)->Arg(200)->Arg(10'000)->Arg(1'000'000);

// One frame of the sample scene's size into the counting sink.
void frame(benchmark::State& state) {
    planets = bodies(static_cast<std::size_t>(state.range(0)));
    sinkCounts() = {};
    const std::size_t before = allocations;
    for (auto _ : state)
        displayScene();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.counters["s/vertex"] =
        benchmark::Counter(static_cast<double>(sinkCounts().vertices),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    perBody(state, planets.size());
    planets.clear();
}
BENCHMARK(frame)->Arg(208)->Arg(100'000);

void loadMillionRecords(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("planets_bench_" + std::to_string(getpid()) + ".txt");
    const std::size_t records = 1'000'000;
    {
        std::ofstream out(file);
        for (std::size_t i = 0; i < records; ++i)
            out << 6 + (i % 2000) * 0.001 << " 0.1 " << (i % 6283) * 0.001 << " 0.8 0.8 0.8\n";
    }
    for (auto _ : state) {
        std::vector<planet> list;
        std::string warn;
        loadPlanetFile(file.c_str(), list, warn);
        benchmark::DoNotOptimize(list.data());
    }
    std::filesystem::remove(file);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(loadMillionRecords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
