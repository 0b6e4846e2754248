// Throughput of MD5Update against OpenSSL's MD5 on the same 64 MB, measured in
// the same run; prints the ratio (ours / OpenSSL) of the medians of 5
// repetitions in processor time, and in wall time beside it.

#include "storage/MD5.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Both benchmarks and main share this one buffer: the static local is filled on the first call and
// handed out by reference afterwards, so both sides hash identical bytes.
const std::vector<unsigned char>& data64MB()
{
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(64u << 20);
        // The fixed seed gives the same bytes in every run. It must not be zero, as xorshift would
        // then yield nothing but zeros.
        std::uint32_t x = 0x12345678;
        for (auto& b : d) {  // xorshift: bytes without structure
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<unsigned char>(x);
        }
        return d;
    }();
    return data;
}

void BM_MD5Update(benchmark::State& state)
{
    const auto& data = data64MB();
    unsigned char digest[16];
    for (auto _ : state) {
        MD5_CTX ctx;
        MD5Init(ctx);
        // The length is passed as 32 bits; 64 << 20 = 67,108,864 fits.
        MD5Update(ctx, data.data(), std::uint32_t(data.size()));
        MD5Final(digest, ctx);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

void BM_OpenSSL_MD5(benchmark::State& state)
{
    const auto& data = data64MB();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // One context serves every iteration, since EVP_DigestInit_ex sets it up afresh for each
    // digest; its allocation thus stays out of the timed loop.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    for (auto _ : state) {
        EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
        EVP_DigestUpdate(ctx, data.data(), data.size());
        EVP_DigestFinal_ex(ctx, digest, &len);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

// main looks the results up by these function names, so a renamed benchmark must be renamed there
// too.
BENCHMARK(BM_MD5Update)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_OpenSSL_MD5)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    data64MB();  // built before any timing
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();

    // With --benchmark_filter one side may not have run; there is then no ratio to print, which
    // does not count as a failure.
    if (!reporter.has("BM_MD5Update") || !reporter.has("BM_OpenSSL_MD5"))
        return 0;
    const double mib = double(data64MB().size()) / 1048576.0;
    const bench::Figures& ours = reporter.at("BM_MD5Update");
    const bench::Figures& base = reporter.at("BM_OpenSSL_MD5");
    // Throughput is 64 MiB over the seconds of one pass, so the ratio of speeds is the inverse
    // ratio of times: 0.125 s against OpenSSL's 0.1 s is 512 against 640 MiB/s, 0.8, short of the
    // target.
    std::printf("\n%s build, medians of 5 repetitions: MD5Update %.1f MiB/s, OpenSSL MD5 %.1f MiB/s of processor "
                "time: ratio %.3f (target at least 0.9); wall time %.1f MiB/s and %.1f MiB/s, ratio %.3f\n",
                LUMERIX_BUILD_TYPE, mib / ours.cpuSeconds, mib / base.cpuSeconds, base.cpuSeconds / ours.cpuSeconds,
                mib / ours.seconds, mib / base.seconds, base.seconds / ours.seconds);
    return 0;
}
