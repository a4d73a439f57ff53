"""Conversions between color spaces, and color differences.

Scales: L* 0 to 100 (CIELAB relative to D50 unless told otherwise), sRGB gamma-encoded on 0 to 255,
linear sRGB read on 0 to 255 and written on 0 to 1, XYZ with Y = 1 for the white, hue angles in
degrees, reflectance as 36 factors from 380 to 730 nm by 10 nm. Every conversion takes one color (a
sequence of numbers, answered with a tuple), a list of colors (answered with a list of tuples) or a
numpy array of shape (N, width) (answered with an array, converted in one call of the library).

Where the two whites differ (CIELAB's D50 and sRGB's D65), colors are adapted with Bradford, as ICC
color management does: CIELAB (100, 0, 0) is sRGB (255, 255, 255) and grays stay gray. adapt="none"
gives the unadapted numbers of the library's C functions (BPConvertLab2sRGB and its siblings).
"""

from __future__ import annotations

import ctypes
from collections.abc import Sequence
from typing import Any

from . import _values
from ._native import Description, lib
from ._values import ColorInput

def _numbers(name: str, value: Any, count: int) -> list[float]:
    if isinstance(value, (str, bytes)) or not isinstance(value, Sequence) or len(value) != count:
        raise TypeError(f"{name}: expected {count} numbers, got {value!r}")
    try:
        return [float(v) for v in value]
    except (TypeError, ValueError):
        raise TypeError(f"{name}: expected {count} numbers, got {value!r}") from None


def _whole(name: str, value: Any) -> int:
    if isinstance(value, bool) or not isinstance(value, int) and not (
        _values.numpy is not None and isinstance(value, _values.numpy.integer)
    ):
        raise TypeError(f"{name}: expected a whole number, got {value!r}")
    return int(value)


def _set_white(d: Description, name: str, value: Any) -> None:
    d.white[:] = _numbers(name, value, 3)


def _set_illuminant(d: Description, name: str, value: Any) -> None:
    if not isinstance(value, str):
        raise TypeError(f"{name}: expected a light such as 'd65' or 'planckian:6500', got {value!r}")
    if value == "none":
        d.illuminant, d.temperature = 0, 0.0
        return
    light, _, kelvin = value.partition(":")
    kind, temperature = ctypes.c_int(), ctypes.c_double()
    if not lib.BPIlluminantFind(light.encode(), ctypes.byref(kind), ctypes.byref(temperature)):
        raise ValueError(f"{name}: unknown light {value!r}")
    if (temperature.value == 0.0) != bool(kelvin):
        need = f"needs a temperature, as in '{light}:6500'" if temperature.value == 0.0 else "takes no temperature"
        raise ValueError(f"{name}: {light} {need}")
    try:
        d.temperature = float(kelvin) if kelvin else temperature.value
    except ValueError:
        raise ValueError(f"{name}: {kelvin!r} is not a temperature") from None
    d.illuminant = kind.value


def _set_viewing_preset(d: Description, name: str, value: Any) -> None:
    if not lib.BPViewingPreset(_whole(name, value), d.viewing):
        raise ValueError(f"{name}: expected a preset from 0 to 6, got {value!r}")


def _set_range(d: Description, name: str, value: Any) -> None:
    if isinstance(value, (str, bytes)) or not isinstance(value, Sequence) or len(value) % 2:
        raise TypeError(f"{name}: expected MIN, MAX for each channel, got {value!r}")
    limits = _numbers(name, value, len(value))
    channels = len(limits) // 2
    d.range_arrays = ((ctypes.c_double * channels)(*limits[0::2]), (ctypes.c_double * channels)(*limits[1::2]))
    d.rangeCount, d.rangeMinimum, d.rangeMaximum = channels, *d.range_arrays


def _setter(field: str, kind: type):
    def apply(d: Description, name: str, value: Any) -> None:
        if kind is int:
            value = _whole(name, value)
        elif kind is bool:
            value = int(bool(value))
        else:
            value = _numbers(name, (value,), 1)[0]
        setattr(d, field, value)

    return apply


# The description options, as pigmo translate names them: each for both sides, or with from_ or to_
# for one side only (which wins). Applied in this order: the viewing conditions after their preset,
# the range last.
_OPTIONS = {
    "white": _set_white,
    "observer": _setter("observer", int),
    "age": _setter("observerAge", float),
    "field": _setter("fieldSize", float),
    "start": _setter("wavelengthStart", float),
    "end": _setter("wavelengthEnd", float),
    "step": _setter("wavelengthStep", float),
    "weighting": _setter("weighting", int),
    "emissive": _setter("emissive", bool),
    "illuminant": _set_illuminant,
    "viewing_preset": _set_viewing_preset,
    "viewing": lambda d, name, value: d.viewing.__setitem__(slice(None), _numbers(name, value, 6)),
    "range": _set_range,
}


def _space_code(space: str | int) -> int:
    if isinstance(space, str):
        code = lib.BPColorSpaceFind(space.encode())
        if code == 0:
            raise ValueError(f"unknown color space {space!r}")
        return code
    return _whole("color space", space)


def _describe(space: str | int, side: str, options: dict[str, Any]) -> Description:
    d = Description()
    if not lib.BPColorSpaceDescriptionInit(ctypes.byref(d), _space_code(space)):
        raise ValueError(f"no color space has the code {space!r}")
    for option, apply in _OPTIONS.items():
        for name in (option, f"{side}_{option}"):
            if name in options:
                apply(d, name, options[name])
    return d


class Transform:
    """A conversion from one color space to another, made once and applied to any number of colors.

    >>> to_srgb = Transform("lab", "srgb")
    >>> to_srgb((50, 0, 0))
    (118.91566537..., 118.91566537..., 118.91566537...)

    Spaces go by name ("xyz", "yxy", "lab", "lch", "srgb", "linear-srgb", "rimm", "lux", "spectral",
    "density", "ciecam02-jch" ... "ciecam02-qshab") or by code. Keyword options describe the spaces
    with the names pigmo translate gives them, for both sides or with from_ or to_ for one: white
    (X, Y, Z), observer (0, 1, 2), age, field, start, end, step (spectral grid in nm), weighting,
    emissive, illuminant ("d50", "d65", "a", "f11", "planckian:6500" ... or "none"), viewing_preset
    (0 to 6), viewing (Yb, La, c, Nc, unused, F), range (MIN, MAX per channel); adapt is the chromatic
    adaptation between the two whites: "bradford" (default), "none", "xyz-scaling", "sharp",
    "cmccat2000" or "cat02". A pair the engine cannot convert raises ValueError with its reason.
    Applying one transform from several threads at once is safe.
    """

    def __init__(self, source: str | int, destination: str | int, adapt: str = "bradford", **options: Any) -> None:
        unknown = [
            name for name in options if name.removeprefix("from_").removeprefix("to_") not in _OPTIONS
        ]
        if unknown:
            raise TypeError(f"Transform: unknown options {', '.join(sorted(unknown))}; use {', '.join(_OPTIONS)}")
        method = lib.BPAdaptationFind(adapt.encode()) if isinstance(adapt, str) else -1
        if method < 0:
            raise ValueError(f"adapt: unknown method {adapt!r}")
        self.source, self.destination = source, destination
        error = ctypes.create_string_buffer(512)
        self._handle = lib.BPTransformCreate(
            ctypes.byref(_describe(source, "from", options)),
            ctypes.byref(_describe(destination, "to", options)),
            method,
            error,
            len(error),
        )
        if not self._handle:
            raise ValueError(f"cannot convert from {source} to {destination}: {error.value.decode()}")
        self.input_channels: int = lib.BPTransformGetInputChannels(self._handle)
        self.output_channels: int = lib.BPTransformGetOutputChannels(self._handle)

    def __del__(self) -> None:
        handle, self._handle = getattr(self, "_handle", None), None
        # At interpreter exit the module's globals may already be gone.
        if handle and lib is not None:
            lib.BPTransformDelete(handle)

    def __repr__(self) -> str:
        return f"Transform({self.source!r}, {self.destination!r})"

    def __call__(self, values: ColorInput, what: str = "convert") -> Any:
        """Converts one color, a list of colors or an (N, input_channels) numpy array."""
        if _values.is_array(values):
            table = _values.rows(values, self.input_channels, what)
            out = _values.numpy.empty((table.shape[0], self.output_channels))
            if lib.BPTransformApply(self._handle, _values.pointer(table), _values.pointer(out), table.shape[0]) != 1:
                self._raise_for(_values.numpy.isfinite(out).all(axis=1).tolist(), table.tolist(), what)
            return out.reshape(self.output_channels) if values.ndim == 1 else out
        if _values.is_color_list(values):
            return [self._one(color, row, what) for row, color in enumerate(values)]
        return self._one(values, 0, what)

    def _one(self, color: Any, row: int, what: str) -> tuple[float, ...]:
        values_in = _values.doubles(color, self.input_channels, what)
        out = (ctypes.c_double * self.output_channels)()
        if lib.BPTransformApply(self._handle, values_in, out, 1) != 1:
            self._raise_for([False], [list(values_in)], what, row)
        return tuple(out)

    @staticmethod
    def _raise_for(finite: list[bool], colors: list[Any], what: str, first_row: int = 0) -> None:
        row = finite.index(False)
        raise ValueError(f"{what}: row {first_row + row} {colors[row]} has no finite result")


def convert(values: ColorInput, source: str | int, destination: str | int, **options: Any) -> Any:
    """Converts colors from one color space to another; the options are Transform's.

    >>> convert([(100, 0, 0), (0, 0, 0)], "lab", "srgb")
    [(255.0, 255.0, 255.0), (0.0, 0.0, 0.0)]
    """
    return Transform(source, destination, **options)(values)


_helpers: dict[tuple[str, str, str], Transform] = {}


def _converter(source: str, destination: str, python_name: str, doc: str):
    def converter(color: ColorInput, adapt: str = "bradford") -> Any:
        key = (source, destination, adapt)
        transform = _helpers.get(key)
        if transform is None:
            transform = _helpers.setdefault(key, Transform(source, destination, adapt=adapt))
        return transform(color, python_name)

    converter.__name__ = converter.__qualname__ = python_name
    converter.__doc__ = doc + ' adapt="none" converts without chromatic adaptation.'
    return converter


lab_to_srgb = _converter("lab", "srgb", "lab_to_srgb", "L*, a*, b* (D50) to gamma-encoded sRGB on 0..255, clamped.")
srgb_to_lab = _converter("srgb", "lab", "srgb_to_lab", "Gamma-encoded sRGB on 0..255 to L*, a*, b* (D50).")
lab_to_linear_rgb = _converter(
    "lab", "linear-srgb", "lab_to_linear_rgb", "L*, a*, b* (D50) to linear sRGB on 0..1, not clamped."
)
linear_rgb_to_lab = _converter(
    "linear-srgb", "lab", "linear_rgb_to_lab", "Linear sRGB on 0..255 (not 0..1) to L*, a*, b* (D50)."
)
lab_to_lch = _converter("lab", "lch", "lab_to_lch", "L*, a*, b* to L*, chroma, hue in degrees (0 to 360).")
lch_to_lab = _converter("lch", "lab", "lch_to_lab", "L*, chroma, hue in degrees to L*, a*, b*.")
spectrum_to_lab = _converter(
    "spectral", "lab", "spectrum_to_lab", "36 reflectance factors (380 to 730 nm by 10 nm) to L*, a*, b* under D50."
)
spectrum_to_linear_rgb = _converter(
    "spectral",
    "linear-srgb",
    "spectrum_to_linear_rgb",
    "36 reflectance factors under D50 to linear sRGB on 0..1 (a white reflector gives 1, 1, 1), as the "
    "color books render them.",
)

# method: (single-pair function, array function, weight names, default weights)
_METHODS = {
    "ciede2000": (lib.BPCalculateDeltaE2000, lib.BPCalculateDeltaE2000Array, ("kl", "kc", "kh"), (1.0, 1.0, 1.0)),
    "cie94": (lib.BPCalculateDeltaE94, lib.BPCalculateDeltaE94Array, ("kl", "kc", "kh"), (1.0, 1.0, 1.0)),
    "cmc": (lib.BPCalculateDeltaECMC, lib.BPCalculateDeltaECMCArray, ("l", "c"), (2.0, 1.0)),
    "cie76": (lib.BPCalculateDeltaE, lib.BPCalculateDeltaEArray, (), ()),
}


def delta_e(lab1: ColorInput, lab2: ColorInput, method: str = "ciede2000", **weights: float) -> Any:
    """Color difference of lab2 from the reference lab1.

    method is "ciede2000" (default), "cie94", "cmc" or "cie76". Weights go by name: kl, kc, kh for
    CIEDE2000 and CIE94 (default 1 each), l and c for CMC (default 2 and 1); CIE94 and CMC weight by
    the reference, so the order matters. Two colors give a float, two lists of colors a list, and two
    numpy arrays of shape (N, 3) an array of N differences.
    """
    try:
        single, array, names, defaults = _METHODS[method]
    except KeyError:
        raise ValueError(f"delta_e: unknown method {method!r}; use one of {', '.join(_METHODS)}") from None
    unknown = set(weights) - set(names)
    if unknown:
        raise TypeError(f"delta_e: {method} takes the weights {names or 'none'}, not {', '.join(sorted(unknown))}")
    factors = [float(weights.get(name, default)) for name, default in zip(names, defaults)]
    # Each formula divides by its weights.
    if not all(factor > 0 for factor in factors):
        raise ValueError(f"delta_e: weights must be positive, got {dict(zip(names, factors))}")

    if _values.is_array(lab1) or _values.is_array(lab2):
        first = _values.rows(_values.numpy.asarray(lab1), 3, "delta_e")
        second = _values.rows(_values.numpy.asarray(lab2), 3, "delta_e")
        if first.shape != second.shape:
            raise ValueError(f"delta_e: the arrays hold {first.shape[0]} and {second.shape[0]} colors")
        out = _values.numpy.empty(first.shape[0])
        array(_values.pointer(first), _values.pointer(second), _values.pointer(out), first.shape[0], *factors)
        return float(out[0]) if _values.numpy.ndim(lab1) == 1 and _values.numpy.ndim(lab2) == 1 else out
    if _values.is_color_list(lab1) or _values.is_color_list(lab2):
        if _values.is_color_list(lab1) != _values.is_color_list(lab2):
            raise TypeError(
                "delta_e: compare one color with one color, or a list of colors with a list as long; got "
                + (f"a list of {len(lab1)} and one color" if _values.is_color_list(lab1) else f"one color and a list of {len(lab2)}")
            )
        if len(lab1) != len(lab2):
            raise ValueError(f"delta_e: the lists hold {len(lab1)} and {len(lab2)} colors")
        # One call over all the pairs, so a list gives what an array of the same colors gives.
        count = len(lab1)
        first = (ctypes.c_double * (3 * count))(*(v for color in lab1 for v in _values.doubles(color, 3, "delta_e")))
        second = (ctypes.c_double * (3 * count))(*(v for color in lab2 for v in _values.doubles(color, 3, "delta_e")))
        out = (ctypes.c_double * count)()
        array(first, second, out, count, *factors)
        return list(out)
    return single(_values.doubles(lab1, 3, "delta_e"), _values.doubles(lab2, 3, "delta_e"), *factors)
