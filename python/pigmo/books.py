"""Color books (CxF 2.1, CxF3, Adobe ASE and GIMP GPL files) and the palettes found on this machine."""

import ctypes
import os
import warnings as _warnings
from collections.abc import Iterator
from typing import Any, NamedTuple, Union

from . import _values
from ._native import lib
from ._values import Color


class ColorBookError(Exception):
    """A color book that cannot be read; the message is the reader's, naming the file."""


def html_color(srgb: Any) -> str:
    """The "#RRGGBB" code of gamma-encoded sRGB on 0..255, each channel truncated after adding 0.01.
    NaN or infinity is a ValueError."""
    code = ctypes.create_string_buffer(8)
    lib.BPGetHtmlColorCode(_values.finite(srgb, 3, "html_color"), code, len(code))
    return code.value.decode()


def _text(value: bytes) -> str:
    # Books are UTF-8 by rule, not always in fact.
    return value.decode("utf-8", errors="replace")


class BookColor(NamedTuple):
    """One color of a book, with the values the book leaves out derived."""

    name: str
    category: str
    lab: Color  #: L*, a*, b* (D50 white)
    srgb: Color  #: gamma-encoded, 0 to 255, always from the CIELAB value
    linear_rgb: Color  #: linear sRGB, 0 to 1: what the Color Map renders
    tags: tuple[str, ...]
    reflectance: tuple[float, ...]  #: in the book's order; 36 values are 380 to 730 nm by 10 nm

    @property
    def html(self) -> str:
        """The "#RRGGBB" code of the sRGB value."""
        return html_color(self.srgb)


class ColorBook:
    """A color book, read whole when it opens: CxF 2.1, CxF3, Adobe ASE or GIMP GPL, told apart by the
    file's content.

    >>> with ColorBook("ISCC-NBS Centroid Colors.cxf") as book:
    ...     book.name, len(book), book[0].name
    ('ISCC-NBS Centroid Colors', 267, 'Vivid Pink')

    Raises ColorBookError with the reader's message when the file is missing or is not a book it reads.
    Colors are indexed from 0 (numpy integers too); negative indices count from the end. `warnings`
    holds what the reader had to say about the book (spectra resampled, values assumed, colors without
    a color). close(), or the end of a with block, lets the colors go; a closed book raises ValueError
    when used.
    """

    def __init__(self, path: Union[str, os.PathLike]) -> None:
        self.path = os.fspath(path)
        error = ctypes.create_string_buffer(1024)
        self._handle = lib.BPColorBookOpen(_values.path(self.path, "ColorBook"), error, len(error))
        if not self._handle:
            raise ColorBookError(_text(error.value))
        self.name: str = _text(lib.BPColorBookGetName(self._handle))
        self._count: int = lib.BPColorBookGetColorCount(self._handle)
        count = lib.BPColorBookGetWarningCount(self._handle)
        self.warnings: tuple[str, ...] = tuple(_text(lib.BPColorBookGetWarning(self._handle, i)) for i in range(count))

    def close(self) -> None:
        """Lets the book's colors go; closing again does nothing."""
        handle, self._handle = getattr(self, "_handle", None), None
        # At interpreter exit the module's globals may already be gone.
        if handle and lib is not None:
            lib.BPColorBookClose(handle)

    __del__ = close

    def __enter__(self) -> "ColorBook":
        self._open()
        return self

    def __exit__(self, *exception: object) -> None:
        self.close()

    @property
    def closed(self) -> bool:
        return not self._handle

    def __len__(self) -> int:
        self._open()
        return self._count

    def __getitem__(self, index: int) -> BookColor:
        index = _values.integer(index, "a ColorBook index")
        self._open()
        if index < 0:
            index += self._count
        if not 0 <= index < self._count:
            raise IndexError(f"color index out of range: {self.path} holds {self._count} colors")
        return self._color(index)

    def __iter__(self) -> Iterator[BookColor]:
        self._open()
        return (self._color(i) for i in range(self._count))

    def export(self, path: Union[str, os.PathLike], model: str = "lab") -> None:
        """Writes the book as its file name's extension says: a GIMP palette (.gpl) or Adobe swatches
        (.ase, categories as groups, colors as CIELAB, or as sRGB with model="rgb"). An existing file
        is replaced only by a complete new one. Colors without a color value are left out, with a
        warning; raises ColorBookError when the file cannot be written."""
        if model not in ("lab", "rgb"):
            raise ValueError(f"model is 'lab' or 'rgb', not {model!r}")
        message = ctypes.create_string_buffer(1024)
        code = 1 if model == "rgb" else 0
        if not lib.BPColorBookExport(self._open(), _values.path(path, "export"), code, message, len(message)):
            raise ColorBookError(_text(message.value))
        for line in filter(None, _text(message.value).split("\n")):
            _warnings.warn(line, stacklevel=2)

    def __repr__(self) -> str:
        state = "closed" if self.closed else f"{self._count} colors"
        return f"ColorBook({self.path!r}: {self.name!r}, {state})"

    def _open(self) -> int:
        if not self._handle:
            raise ValueError("the book is closed")
        return self._handle

    def _color(self, index: int) -> BookColor:
        handle = self._open()
        triples = []
        for getter in (lib.BPColorBookGetColorLab, lib.BPColorBookGetColorSRGB, lib.BPColorBookGetColorLinearRGB):
            out = (ctypes.c_double * 3)()
            getter(handle, index, out)
            triples.append((out[0], out[1], out[2]))
        curve = (ctypes.c_double * lib.BPColorBookGetColorReflectanceCount(handle, index))()
        lib.BPColorBookGetColorReflectance(handle, index, curve, len(curve))
        tags = tuple(
            _text(lib.BPColorBookGetColorTag(handle, index, t))
            for t in range(lib.BPColorBookGetColorTagCount(handle, index))
        )
        return BookColor(
            _text(lib.BPColorBookGetColorName(handle, index)),
            _text(lib.BPColorBookGetColorCategory(handle, index)),
            *triples,
            tags,
            tuple(curve),
        )


class Palette(NamedTuple):
    """A palette file found on this machine."""

    name: str  #: the book's name, as ColorBook.name gives it; empty when the file cannot be read as a book
    path: str
    kind: str  #: "system" or "user"


def palettes() -> list[Palette]:
    """The palettes found: the system palettes of the installation, then the user's own, in
    ~/.local/share/Pigmo/Tintora/User/ (or below $XDG_DATA_HOME), each in name order."""
    found = lib.BPPaletteListFind()
    if not found:
        raise MemoryError("palettes: out of memory")
    try:
        return [
            Palette(
                _text(lib.BPPaletteListGetName(found, i)),
                os.fsdecode(lib.BPPaletteListGetPath(found, i)),
                "user" if lib.BPPaletteListIsUser(found, i) == 1 else "system",
            )
            for i in range(lib.BPPaletteListGetCount(found))
        ]
    finally:
        lib.BPPaletteListFree(found)
