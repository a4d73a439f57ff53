#!/usr/bin/env python3
"""Times one million CIELAB (D50) colors to sRGB through pigmo and through numpy doing the same
arithmetic (Bradford from D50 to the sRGB white, the four-decimal sRGB matrix, the sRGB curve).

Run from a build: PYTHONPATH=python PIGMO_LIBRARY=build/release/libpigmo.so python3 bench/python_transform.py
Prints the best of several runs of each, their ratio and the largest difference between the two.
"""

import argparse
import time

import numpy

import pigmo

D50 = numpy.array([0.96422, 1.0, 0.82521])
BRADFORD = numpy.array([[0.8951, 0.2664, -0.1614], [-0.7502, 1.7135, 0.0367], [0.0389, -0.0685, 1.0296]])
XYZ_TO_LINEAR = numpy.array([[3.2406, -1.5372, -0.4986], [-0.9689, 1.8758, 0.0415], [0.0557, -0.204, 1.057]])
# The white the sRGB matrix takes to equal R, G, B, so that grays stay gray.
SRGB_WHITE = numpy.linalg.solve(XYZ_TO_LINEAR, numpy.ones(3))
SRGB_WHITE /= SRGB_WHITE[1]
ADAPT = numpy.linalg.inv(BRADFORD) @ numpy.diag((BRADFORD @ SRGB_WHITE) / (BRADFORD @ D50)) @ BRADFORD
# Lab to linear sRGB in one matrix: adaptation, then the primaries.
TO_LINEAR = XYZ_TO_LINEAR @ ADAPT


def lab_to_srgb_numpy(lab):
    fy = (lab[:, 0] + 16.0) / 116.0
    f = numpy.column_stack((fy + lab[:, 1] / 500.0, fy, fy - lab[:, 2] / 200.0))
    # The rounded threshold and slope of the stored colors, not 6/29 and its exact slope.
    xyz = numpy.where(f > 0.2069, f**3, (f - 16.0 / 116.0) / 7.7867)
    xyz *= D50
    numpy.maximum(xyz, 0.0, out=xyz)
    linear = numpy.clip(xyz @ TO_LINEAR.T, 0.0, 1.0)
    encoded = numpy.where(linear <= 0.0031308, 12.92 * linear, 1.055 * linear ** (1 / 2.4) - 0.055)
    return encoded * 255.0


def best_of(runs, function, *arguments):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = function(*arguments)
        times.append(time.perf_counter() - start)
    return min(times), result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--colors", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=7)
    options = parser.parse_args()

    rng = numpy.random.default_rng(25)
    lab = numpy.column_stack(
        (rng.uniform(0, 100, options.colors), rng.uniform(-128, 128, options.colors), rng.uniform(-128, 128, options.colors))
    )
    transform = pigmo.Transform("lab", "srgb")
    transform(lab[:16])
    pigmo_time, from_pigmo = best_of(options.runs, transform, lab)
    numpy_time, from_numpy = best_of(options.runs, lab_to_srgb_numpy, lab)
    print(f"{options.colors} Lab (D50) -> sRGB, best of {options.runs}")
    print(f"pigmo.Transform: {pigmo_time * 1e3:8.2f} ms  ({pigmo_time / options.colors * 1e9:.1f} ns a color)")
    print(f"numpy:           {numpy_time * 1e3:8.2f} ms  ({numpy_time / options.colors * 1e9:.1f} ns a color)")
    print(f"numpy / pigmo:   {numpy_time / pigmo_time:8.2f}")
    print(f"largest difference: {numpy.abs(from_pigmo - from_numpy).max():.3g} (0..255)")


if __name__ == "__main__":
    main()
