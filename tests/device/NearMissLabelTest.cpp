// SPDX-License-Identifier: MIT
// Labels close to the keyboard's without being it, as doctor names them.
#include "device/NearMissLabel.h"

#include <gtest/gtest.h>

namespace {

struct LabelCase {
    const char* label;
    std::optional<std::string> nearMiss;
};

void PrintTo(const LabelCase& label, std::ostream* out) {
    *out << '"' << label.label << '"';
}

class NearMissLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(NearMissLabelTest, SaysHowTheLabelDiffers) {
    EXPECT_EQ(NearMissOf(GetParam().label), GetParam().nearMiss);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, NearMissLabelTest,
    ::testing::Values(
        LabelCase{"VUZODEVODOZ", std::nullopt}, LabelCase{"vuzodevodoz", "in another case"},
        LabelCase{"VuzoDevodoz", "in another case"}, LabelCase{"VUZODEVODOZ ", "with blanks"},
        LabelCase{"VUZO DEVODOZ", "with blanks"},
        LabelCase{"VUZODEVODO", "cut off after 10 characters"},
        LabelCase{"VUZODE", "cut off after 6 characters"},
        LabelCase{"vuzo devo", "in another case and with blanks and cut off after 8 characters"},
        // Too short to be the keyboard's cut off, or something else altogether.
        LabelCase{"VUZOD", std::nullopt}, LabelCase{"", std::nullopt},
        LabelCase{"VUZODEVODOZ2", std::nullopt}, LabelCase{"XVUZODEVODOZ", std::nullopt},
        LabelCase{"DATA", std::nullopt}));

} // namespace
