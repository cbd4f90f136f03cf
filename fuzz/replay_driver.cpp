// Runs a fuzz target without libFuzzer: its seeds, then a fixed number of seeded mutations
// of them (bit flips, byte changes, cuts, growth, copied runs), so a plain build can give every
// reader a short hostile workout as part of the tests. Same count, same inputs, every run.
//   NAME [ITERATIONS]          replay
//   NAME --write-seeds DIR     write the seeds as files, the corpus a libFuzzer run starts from
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Each target provides its seeds: small valid and near-valid inputs.
std::vector<std::vector<uint8_t>> FuzzSeeds();

namespace {
uint32_t next_random(uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
}

std::vector<uint8_t> mutate(std::vector<uint8_t> input, uint64_t& state) {
    int changes = 1 + next_random(state) % 8;
    for (int i = 0; i < changes; ++i) {
        uint32_t r = next_random(state);
        size_t at = input.empty() ? 0 : next_random(state) % input.size();
        switch (r % 6) {
        case 0: if (!input.empty()) input[at] ^= 1u << (r >> 8) % 8; break;
        case 1: if (!input.empty()) input[at] = static_cast<uint8_t>(next_random(state)); break;
        case 2: if (!input.empty()) input.resize(at); break;
        case 3: input.insert(input.begin() + at, 1 + r % 64, static_cast<uint8_t>(r >> 16)); break;
        case 4:  // an interesting value over a 16- or 32-bit field
            if (input.size() >= at + 4) {
                static const uint32_t values[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF,
                                                  0x80000000u, 0xFFFFFFFFu, 12, 40, 256, 65536};
                uint32_t v = values[next_random(state) % (sizeof values / sizeof values[0])];
                for (int b = 0; b < ((r & 1) ? 2 : 4); ++b) input[at + b] = static_cast<uint8_t>(v >> (8 * b));
            }
            break;
        default:
            if (input.size() > 8) {
                size_t from = next_random(state) % input.size();
                size_t length = 1 + next_random(state) % 16;
                for (size_t k = 0; k < length && from + k < input.size() && at + k < input.size(); ++k)
                    input[at + k] = input[from + k];
            }
            break;
        }
    }
    return input;
}

int WriteSeeds(const std::string& directory) {
    std::vector<std::vector<uint8_t>> seeds = FuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::string path = directory + "/seed-" + std::to_string(i);
        FILE* file = std::fopen(path.c_str(), "wb");
        bool written = file && std::fwrite(seeds[i].data(), 1, seeds[i].size(), file) == seeds[i].size();
        if (file && std::fclose(file) != 0) written = false;
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) return WriteSeeds(argv[2]);
    long iterations = argc > 1 ? std::atol(argv[1]) : 10000;
    std::vector<std::vector<uint8_t>> seeds = FuzzSeeds();
    for (const auto& seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());
    if (seeds.empty()) seeds.push_back({});
    uint64_t state = 0x5EED;
    for (long i = 0; i < iterations; ++i) {
        std::vector<uint8_t> input = mutate(seeds[i % seeds.size()], state);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs survived\n", iterations + static_cast<long>(seeds.size()));
    return 0;
}
