// SPDX-License-Identifier: MIT
// A label's box grows to its text away from the edge its text is aligned to; a text
// that fits leaves the box as it is.
#include "res/LabelFit.h"
#include "res/DialogTemplate.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct FitCase {
    std::string name;
    unsigned style;
    int textWidth;
    HorizontalExtent fitted; // of the box {100, 130}, 30 pixels wide
};

void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.name;
}

class LabelFit : public testing::TestWithParam<FitCase> {};

TEST_P(LabelFit, GrowsAwayFromTheAlignedEdge) {
    const HorizontalExtent fitted = FitLabel(GetParam().style, {100, 130}, GetParam().textWidth);
    EXPECT_EQ(fitted.left, GetParam().fitted.left);
    EXPECT_EQ(fitted.right, GetParam().fitted.right);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelFit,
    testing::Values(FitCase{"LeftFits", StyleNone, 30, {100, 130}},
                    FitCase{"LeftNarrower", StyleNone, 12, {100, 130}},
                    FitCase{"LeftWider", StyleNone, 41, {100, 141}},
                    FitCase{"RightFits", RightAligned, 30, {100, 130}},
                    FitCase{"RightWider", RightAligned, 41, {89, 130}},
                    FitCase{"CentredWiderEven", Centred, 40, {95, 135}},
                    // The odd pixel goes to the right.
                    FitCase{"CentredWiderOdd", Centred, 41, {95, 136}},
                    // Other styles do not move the edges.
                    FitCase{"OtherStylesLeft", TabStop | Border | Disabled, 41, {100, 141}},
                    FitCase{"EmptyText", RightAligned, 0, {100, 130}}),
    [](const auto& info) { return info.param.name; });

} // namespace
