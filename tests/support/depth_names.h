// The names of a depth-parameterised suite's instances ("Bits24", "Bits8"), so that ctest
// lists each by the screen it runs on.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace glim::testing {

inline std::string DepthName(const ::testing::TestParamInfo<int>& info) { return "Bits" + std::to_string(info.param); }

}  // namespace glim::testing
