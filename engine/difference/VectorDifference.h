// CIEDE2000 of many pairs of colors, a vector of pairs at a time.
#pragma once

#include <cstddef>

namespace VectorKernels {

// CIEDE2000 of count pairs of L*, a*, b* rows, a vector of pairs at a time, as VectorKernels.h's
// kernels do their colors: returns how many leading pairs it computed.
size_t DeltaE2000(const double* reference, const double* sample, double* out, size_t count, double kL, double kC,
                  double kH);

}  // namespace VectorKernels
