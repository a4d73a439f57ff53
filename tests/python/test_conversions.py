import math
import random
import subprocess
import sys

import numpy
import pytest

import pigmo
from pigmo import _values

# Reference values: adapted between D50 and D65 with Bradford by default, as the C functions without.
CONVERSIONS = [
    (pigmo.lab_to_srgb, (100, 0, 0), (255.0, 255.0, 255.0), 1e-9),
    (pigmo.lab_to_srgb, (0, 0, 0), (0, 0, 0), 1e-12),
    (pigmo.srgb_to_lab, (255, 255, 255), (100.0, 0.0, 0.0), 1e-3),
    (pigmo.linear_rgb_to_lab, (255, 255, 255), (100.0, 0.0, 0.0), 1e-3),
    (pigmo.lab_to_linear_rgb, (100, 0, 0), (1.0, 1.0, 1.0), 1e-4),
    (pigmo.lab_to_lch, (50, 0, -10), (50, 10, 270), 1e-12),
    (pigmo.lch_to_lab, (50, 10, 90), (50, 0, 10), 1e-12),
    (pigmo.spectrum_to_lab, [1.0] * 36, (100, 0, 0), 1e-9),
    (pigmo.spectrum_to_linear_rgb, [1.0] * 36, (1.0, 1.0, 1.0), 1e-4),
]


@pytest.mark.parametrize("convert, color, expected, tolerance", CONVERSIONS, ids=lambda v: getattr(v, "__name__", None))
def test_conversions_give_the_reference_values(convert, color, expected, tolerance):
    result = convert(color)
    assert isinstance(result, tuple)
    assert result == pytest.approx(expected, abs=tolerance)


def test_grays_stay_gray_and_unadapted_numbers_stay_the_c_functions():
    for lightness in (5, 50, 95):
        red, green, blue = pigmo.lab_to_srgb((lightness, 0, 0))
        assert green == pytest.approx(red, abs=1e-3) and blue == pytest.approx(red, abs=1e-3)
    assert pigmo.lab_to_srgb((50, 0, 0), adapt="none") == pytest.approx((128.2035, 117.5640, 102.0385), abs=5e-4)
    assert pigmo.srgb_to_lab((255, 255, 255), adapt="none") == pytest.approx((100, -2.3829, -19.3737), abs=5e-5)


def test_convert_takes_the_translate_options_and_arrays_equal_single_calls():
    # The CIE 159 worked example of CIECAM02: the sample lies under the adopted white.
    options = {"white": (0.9888, 0.9, 0.3203), "to_viewing": (18, 200, 0.69, 1, 1, 1)}
    sample = (0.1931, 0.2393, 0.1014)
    assert pigmo.convert(sample, "xyz", "ciecam02-jch", **options) == pytest.approx((48.0314, 38.7788, 191.0456), abs=5e-5)
    transform = pigmo.Transform("xyz", "ciecam02-jch", **options)
    rng = numpy.random.default_rng(7)
    colors = rng.uniform(0.05, 0.9, (200, 3))
    assert transform(colors).tolist() == [list(transform(tuple(c))) for c in colors]
    assert pigmo.convert(colors, "lab", "xyz", from_illuminant="d65", adapt="none").shape == (200, 3)
    wide = pigmo.convert(numpy.ones((2, 31)), "spectral", "lab", start=400, end=700, step=10)
    assert wide[1] == pytest.approx((100, 0, 0), abs=1e-9)


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda: pigmo.convert((1, 2, 3), "lab", "spectral"), ValueError, "spectral values come only from spectral"),
        (lambda: pigmo.convert((1, 2, 3), "lab", "srgb", to_white=(1, 0, 1)), ValueError, "must be positive"),
        (lambda: pigmo.convert((1, 2, 3), "lab", "hsv"), ValueError, "unknown color space 'hsv'"),
        (lambda: pigmo.convert((1, 2, 3), "lab", "srgb", adapt="vonkries"), ValueError, "unknown method"),
        (lambda: pigmo.convert((1, 2, 3), "lab", "srgb", colour=1), TypeError, "unknown options colour"),
        (lambda: pigmo.convert((1, 2, 3), "lab", "xyz", illuminant="planckian"), ValueError, "needs a temperature"),
        (lambda: pigmo.convert((1, 2, 3), "lab", "xyz", illuminant="d66"), ValueError, "unknown light 'd66'"),
        (lambda: pigmo.convert((1, 2, 3), "lab", "srgb", white=(1, 1)), TypeError, "expected 3 numbers"),
        (lambda: pigmo.lab_to_srgb([(1, 2, 3), (math.nan, 0, 0)]), ValueError, "row 1 [nan, 0.0, 0.0]"),
        (lambda: pigmo.delta_e((50, 0, 0), [(50, 0, 0), (60, 0, 0)]), TypeError, "one color and a list of 2"),
        (lambda: pigmo.lab_to_lch(numpy.array([[1, 2, 3], [0, math.inf, 0]])), ValueError, "row 1"),
    ],
)
def test_refused_conversions_say_why(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


CONVERTERS = sorted({c[0] for c in CONVERSIONS}, key=lambda f: f.__name__)


@pytest.mark.parametrize("convert", CONVERTERS, ids=lambda f: f.__name__)
def test_arrays_lists_and_single_colors_agree(convert):
    width = 36 if convert.__name__.startswith("spectrum") else 3
    rng = random.Random(convert.__name__)
    colors = [[rng.uniform(0, 100) if width == 3 else rng.uniform(0, 1) for _ in range(width)] for _ in range(50)]
    from_array = convert(numpy.array(colors))
    assert from_array.shape == (50, 3)
    # Arrays run vector kernels, within 1e-12 of one color at a time.
    assert from_array == pytest.approx(numpy.array(convert(colors)), rel=1e-12, abs=1e-12)
    assert convert(numpy.array(colors[7])).tolist() == list(convert(colors[7]))
    # Any real dtype and any memory layout.
    as_float32 = numpy.asfortranarray(numpy.array(colors, dtype=numpy.float32))
    expected = numpy.array(convert(as_float32.astype(numpy.float64).tolist()))
    assert convert(as_float32) == pytest.approx(expected, rel=1e-12, abs=1e-12)


# Views the transform must read as their rows say: offset, strided, reversed.
LAYOUTS = {
    "offset": lambda big: big[5:45],
    "every other row": lambda big: big[::2],
    "reversed channels": lambda big: big[:, ::-1],
}


@pytest.mark.parametrize("layout", LAYOUTS.values(), ids=LAYOUTS.keys())
def test_array_views_convert_as_their_rows(layout):
    big = numpy.random.default_rng(11).uniform(0, 100, (90, 3))
    view = layout(big)
    expected = numpy.array(pigmo.lab_to_srgb(view.tolist()))
    assert pigmo.lab_to_srgb(view) == pytest.approx(expected, rel=1e-12, abs=1e-12)


def test_contiguous_doubles_reach_the_library_uncopied():
    colors = numpy.zeros((8, 3))
    assert _values.rows(colors, 3, "test") is colors


# Sharma, Wu & Dalal (2005), Table 1: pairs 1, 7, 17, 25 and 34.
SHARMA = [
    ((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
    ((50.0, 0.0, 0.0), (50.0, -1.0, 2.0), 2.3669),
    ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
    ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
    ((2.0776, 0.0795, -1.1350), (0.9033, -0.0636, -0.5514), 0.9082),
]


def test_ciede2000_matches_the_published_pairs_singly_and_as_arrays():
    firsts, seconds, expected = zip(*SHARMA)
    for lab1, lab2, value in SHARMA:
        assert pigmo.delta_e(lab1, lab2) == pytest.approx(value, abs=5e-5)
        assert pigmo.delta_e(lab2, lab1, method="ciede2000") == pytest.approx(value, abs=5e-5)
    assert pigmo.delta_e(numpy.array(firsts), numpy.array(seconds)) == pytest.approx(expected, abs=5e-5)
    from_arrays = pigmo.delta_e(numpy.array(firsts), numpy.array(seconds))
    assert pigmo.delta_e(list(firsts), list(seconds)) == from_arrays.tolist()


@pytest.mark.parametrize(
    "method, weights, lab1, lab2, expected",
    [
        ("cie76", {}, (50, 0, 0), (50, 3, 4), 5.0),
        ("cmc", {}, (50, 20, -30), (55, 18, -25), 3.42184),
        ("cmc", {}, (55, 18, -25), (50, 20, -30), 3.50099),
        ("cmc", {"l": 1, "c": 1}, (50, 20, -30), (55, 18, -25), 5.24780),
        ("cie94", {}, (50, 20, -30), (55, 18, -25), 5.44188),
        ("cie94", {"kl": 2}, (40, 10, 10), (50, 10, 10), 5.0),
        ("ciede2000", {}, (50, 20, -30), (55, 18, -25), 5.50085),
    ],
)
def test_each_method_and_its_weights(method, weights, lab1, lab2, expected):
    single = pigmo.delta_e(lab1, lab2, method, **weights)
    assert single == pytest.approx(expected, abs=5e-6)
    many = pigmo.delta_e(numpy.array([lab1, lab2]), numpy.array([lab2, lab1]), method, **weights)
    assert many[0] == single
    assert many[1] == pigmo.delta_e(lab2, lab1, method, **weights)


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda: pigmo.lab_to_srgb(numpy.zeros((4, 2))), ValueError, "shape (N, 3), got (4, 2)"),
        (lambda: pigmo.spectrum_to_lab(numpy.zeros((2, 3))), ValueError, "shape (N, 36), got (2, 3)"),
        (lambda: pigmo.lab_to_srgb(numpy.zeros((2, 3, 3))), ValueError, "got (2, 3, 3)"),
        (lambda: pigmo.lab_to_srgb(numpy.array([["a", "b", "c"]])), TypeError, "real numbers"),
        (lambda: pigmo.lab_to_srgb((1, 2)), ValueError, "expected 3 values, got 2"),
        (lambda: pigmo.lab_to_srgb("abc"), TypeError, "sequence of 3 numbers"),
        (lambda: pigmo.srgb_to_lab((1, "x", 3)), TypeError, "every value must be a number"),
        (lambda: pigmo.delta_e((50, 0, 0), (50, 0, 0), "cie2000"), ValueError, "unknown method 'cie2000'"),
        (lambda: pigmo.delta_e((50, 0, 0), (50, 0, 0), "cmc", kl=2), TypeError, "takes the weights"),
        (lambda: pigmo.delta_e((50, 0, 0), (50, 0, 0), "cie94", kc=0), ValueError, "positive"),
        (lambda: pigmo.delta_e(numpy.zeros((2, 3)), numpy.zeros((3, 3))), ValueError, "hold 2 and 3 colors"),
        (lambda: pigmo.harmony((50, 0, 0), "square"), ValueError, "unknown kind 'square'"),
        (lambda: pigmo.nearest_centroid((math.nan, 0, 0)), ValueError, "not a finite color"),
        (lambda: pigmo.centroid(268), IndexError, "from 1 to 267"),
    ],
)
def test_bad_input_raises_a_clear_error(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


def test_catalogue_and_harmonies():
    found = pigmo.nearest_centroid((50, 20, -30))
    assert (found.index, found.name, found.category) == (206, "Brilliant Violet", "Violet")
    assert pigmo.nearest_centroid(pigmo.centroid(1).lab).name == "Vivid Pink"
    # Triadic companions keep the lightness and turn the hue on the painter's wheel.
    companions = pigmo.harmony((60, 40 * math.cos(math.pi / 6), 40 * math.sin(math.pi / 6)), "triadic")
    assert [pigmo.lab_to_lch(lab)[2] for lab in companions] == pytest.approx([257.38, 97.61], abs=0.01)
    assert len(pigmo.harmony((50, 10, 10), "complement")) == 1


def test_sequences_work_without_numpy():
    code = "import sys; sys.modules['numpy'] = None; import pigmo; print(pigmo.lab_to_srgb([(50, 0, 0)])[0][0])"
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    assert float(run.stdout) == pigmo.lab_to_srgb((50, 0, 0))[0]
