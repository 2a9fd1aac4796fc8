/*
 * Serves every draw from one generator created on first use, so float and integer draws advance
 * the same sequence and their order matters for a repeatable run.
 */
#include "engine/core/Random.h"

#include <random>

namespace gs {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::InitState(std::int32_t seed) { Generator().seed(static_cast<std::uint32_t>(seed)); }

float Random::value() {
    // Both ends are reachable: the draw's largest value maps to exactly 1.
    return static_cast<float>(static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    // An empty range returns without drawing, which leaves the sequence where it was.
    if (max <= min) return min;
    std::uniform_int_distribution<long long> pick(min, static_cast<long long>(max) - 1);
    return static_cast<int>(pick(Generator()));
}

}  // namespace gs
