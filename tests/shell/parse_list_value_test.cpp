#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

struct ListCase {
    const char* text;
    std::vector<int16_t> values;  // fields 0, 1, ... with `missing` = -99
};

TEST(ParseListValue, ReadsEachFieldOfTheList) {
    const int16_t missing = -99;
    const ListCase cases[] = {
        {"[7,3,4,0]", {7, 3, 4, 0, missing}},
        {"[ 12 ,x5,9]", {12, 0, 9, missing}},  // white space, then digits; no digits is 0
        {"[70000]", {4464, missing}},           // 32-bit sum taken modulo 2^16
        {"[-1,+2,-32768,65535]", {-1, 2, -32768, -1}},
        {"[ 1, 2, 3]", {1, 2, 3}},
        {"[256,0,511]", {256, 0, 511}},
        {"(5;6,7)", {5, 7}},            // the first character is skipped whatever it is
        {"[12x,\t\n-4z]", {12, -4}},    // trailing characters after the digits are ignored
        // An empty field holds no digits, wherever it stands.
        {"[,5]", {0, 5, missing}},
        {"[7,]", {7, 0, missing}},
        {"[10,20,]", {10, 20, 0, missing}},
        // Truncated and unterminated lists: the last field runs to the end of the text.
        {"[7,3,4", {7, 3, 4, missing}},
        {"[7,3,", {7, 3, 0, missing}},
        // Empty lists and texts hold no fields at all.
        {"[]", {missing, missing}},
        {"[", {missing}},
        {"", {missing, missing}},
        // Only the first 9 characters of a field count.
        {"[1234567890123,8]", {static_cast<int16_t>(123456789 % 65536), 8}},
        {"[         42]", {0}},  // nine blanks fill the field before the digits
        {"[-999999999999]", {static_cast<int16_t>(static_cast<uint16_t>(-99999999))}},
    };
    for (const ListCase& c : cases) {
        for (size_t n = 0; n < c.values.size(); ++n) {
            EXPECT_EQ(ParseListValue(static_cast<int16_t>(n), c.text, missing), c.values[n])
                << "field " << n << " of \"" << c.text << "\"";
        }
    }
}

TEST(ParseListValue, MissingFieldsYieldZeroUnlessToldOtherwise) {
    EXPECT_EQ(ParseListValue(3, "[1,2]"), 0);
    EXPECT_EQ(ParseListValue(0, ""), 0);
}

TEST(ParseListValue, StopsAtTheEndOfAVeryLongText) {
    std::string commas(5000, ',');
    std::string text = "[" + commas + "17";
    EXPECT_EQ(ParseListValue(5000, text.c_str(), -1), 17);
    EXPECT_EQ(ParseListValue(5001, text.c_str(), -1), -1);
    std::string digits = "[" + std::string(5000, '9') + "]";
    EXPECT_EQ(ParseListValue(0, digits.c_str(), -1), static_cast<int16_t>(999999999 % 65536));
}

TEST(CommandLine, SlashOrDashWithCOpensSetup) {
    const struct {
        const char* line;
        int16_t setup;
    } cases[] = {
        {"/c", 1}, {"-C", 1}, {"/Cxyz", 1}, {"-c extra", 1},
        {"", 0},   {"/s", 0}, {"-p", 0},    {"C", 0}, {"/x", 0}, {"/", 0}, {" /c", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSetupCommandLine(c.line), c.setup) << c.line;
    EXPECT_EQ(IsSetupCommandLine(nullptr), 0);
}

}  // namespace
