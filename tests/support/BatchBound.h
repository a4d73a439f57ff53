// How closely batch conversions must agree with the one-color path.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Batch conversions run vector kernels whose results may differ from the one-color path in the last
// bits: they must agree within 1e-12, relative, or absolute for values below 1. Values that are not
// finite must be the same kind.
inline testing::AssertionResult AgreesWithOneColor(double batch, double one) {
    const bool agree = std::isnan(one)     ? std::isnan(batch)
                       : std::isinf(one)   ? batch == one
                                           : std::fabs(batch - one) <= 1e-12 * std::max(1.0, std::fabs(one));
    if (agree) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "batch " << batch << " against one color " << one << " (difference "
                                       << batch - one << ")";
}
