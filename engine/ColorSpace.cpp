/*
 * Out-of-line destructor and the default optional conversions, each of which leaves its output
 * untouched.
 */
#include "engine/ColorSpace.h"

cColorSpace::~cColorSpace() = default;

void cColorSpace::ToSpectral(const double*, double*) {}
void cColorSpace::FromSpectral(const double*, double*) {}
void cColorSpace::ToComponents(const double*, double*) {}
void cColorSpace::FromComponents(const double*, double*) {}
void cColorSpace::Convert(const double*, double*) {}
