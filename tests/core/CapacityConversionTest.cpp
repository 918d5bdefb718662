// SPDX-License-Identifier: MIT
#include "core/CapacityConversion.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Checks ParseLeadingInt32 against a table, one test per row: leading blanks and one sign are
// accepted, digits count up to the first other character, and text without a leading number gives
// 0.
struct ConversionCase {
    std::string_view text;
    std::int32_t expected;
};

class CapacityConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(CapacityConversion, ReadsTheLeadingDecimalNumber) {
    EXPECT_EQ(ParseLeadingInt32(GetParam().text), GetParam().expected)
        << "text: \"" << GetParam().text << '"';
}

// "0x100" gives 0 because reading stops at the x. 4294969846 is 2^32 + 2550, so a wrapping
// conversion would return 2550. The lower limit is written as -2147483647 - 1 because 2147483648
// does not fit a 32-bit int before the minus applies.
INSTANTIATE_TEST_SUITE_P(
    Entries, CapacityConversion,
    testing::Values(ConversionCase{"1200", 1200}, ConversionCase{"  +1200mAh", 1200},
                    ConversionCase{" \t\n\v\f\r42", 42}, ConversionCase{"-5", -5},
                    ConversionCase{"007", 7}, ConversionCase{"0x100", 0}, ConversionCase{"", 0},
                    ConversionCase{"mAh", 0}, ConversionCase{"+", 0}, ConversionCase{"- 5", 0},
                    ConversionCase{"+-5", 0}, ConversionCase{"12 34", 12},
                    // Saturation at the 32-bit limits, never a wrap into range.
                    ConversionCase{"2147483647", 2147483647},
                    ConversionCase{"2147483648", 2147483647},
                    ConversionCase{"99999999999", 2147483647},
                    ConversionCase{"4294969846", 2147483647},
                    ConversionCase{"-2147483648", -2147483647 - 1},
                    ConversionCase{"-2147483649", -2147483647 - 1},
                    ConversionCase{"-99999999999999999999999999", -2147483647 - 1},
                    ConversionCase{"0000000000000000000002550", 2550}));

} // namespace
