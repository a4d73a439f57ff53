// Color harmonies through the C interface.
#include "engine/harmony/Harmonies.h"
#include "pigmo/bp.h"

extern "C" {

int BPHarmonyGetMonochromatic(const double* lab, double* lab1, double* lab2) {
    return Pigmo::Harmony::Monochromatic(lab, lab1, lab2);
}

int BPHarmonyGetNearNeighbor(const double* lab, double* lab1, double* lab2) {
    return Pigmo::Harmony::NearNeighbor(lab, lab1, lab2);
}

int BPHarmonyGetFarNeighbor(const double* lab, double* lab1, double* lab2) {
    return Pigmo::Harmony::FarNeighbor(lab, lab1, lab2);
}

int BPHarmonyGetTriadic(const double* lab, double* lab1, double* lab2) {
    return Pigmo::Harmony::Triadic(lab, lab1, lab2);
}

int BPHarmonyGetComplement(const double* lab, double* labOut) {
    return Pigmo::Harmony::Complement(lab, labOut);
}

}  // extern "C"
