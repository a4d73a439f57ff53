// The ISCC-NBS centroid colors through the C interface: the catalogue and the nearest centroid.
#include <algorithm>

#include "engine/naming/CentroidLookup.h"
#include "engine/naming/IsccNbsCatalogue.h"
#include "pigmo/bp.h"

namespace {

// Bad indices are clamped rather than rejected so callers always get a valid entry.
int ClampIndex(int oneBased, int count) {
    return std::clamp(oneBased, 1, count) - 1;
}

}  // namespace

extern "C" {

int BPCentroidGetCount(void) {
    return kIsccNbsCentroidCount;
}

int BPCentroidGetCategoryCount(void) {
    return kIsccNbsCategoryCount;
}

int BPCentroidGetCategory(int centroid) {
    return kIsccNbsCentroids[ClampIndex(centroid, kIsccNbsCentroidCount)].category;
}

const char* BPCentroidGetCategoryName(int category) {
    return kIsccNbsCategoryNames[ClampIndex(category, kIsccNbsCategoryCount)];
}

const char* BPCentroidGetName(int centroid) {
    return kIsccNbsCentroids[ClampIndex(centroid, kIsccNbsCentroidCount)].name;
}

const double* BPCentroidGetLab(int centroid) {
    return kIsccNbsCentroids[ClampIndex(centroid, kIsccNbsCentroidCount)].lab;
}

int BPCentroidGetForLab(const double* lab) {
    return lab ? cCentroidLookup::Instance().Nearest(lab) : -1;
}

}  // extern "C"
