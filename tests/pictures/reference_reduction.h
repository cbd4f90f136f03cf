// A plain, slow transcription of the colour reduction method (every box statistic scans
// the whole list, every split searches every box), kept beside the tests so that the fast
// implementation can be held to it byte for byte.
#pragma once

#include <cstdint>
#include <vector>

struct ReferenceResult {
    std::vector<uint8_t> table;   // 256 entries of blue, green, red, 0
    std::vector<uint8_t> pixels;  // rows of width rounded up to 4, bottom row first
};

// `source` holds 24-bit rows (stride width x 3 rounded up to 4) and is changed by the
// error diffusion, as the real reduction changes its source.
ReferenceResult ReferenceReduce(std::vector<uint8_t> source, int width, int height);
