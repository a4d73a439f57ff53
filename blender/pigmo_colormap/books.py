"""The book the panel shows, read once per change of its file, and the palettes found on this machine."""

import os
from typing import NamedTuple, Optional

import bpy

from . import library


class OpenBook(NamedTuple):
    name: str  #: the book's name, else its file name
    path: str  #: as typed, relative to the .blend where it starts with //
    colors: list  #: pigmo.BookColor, in the book's order


_open = {"key": None, "book": None, "error": ""}
_palettes: Optional[list] = None  # pigmo.Palette as last found; None until first asked


def book_property():
    """The book a command or the scene names, by its file."""
    return bpy.props.StringProperty(name="Book", subtype="FILE_PATH",
                                    description="Color book: CxF, Adobe ASE or GIMP GPL")


def _key(absolute: str):
    try:
        status = os.stat(absolute)
        return absolute, status.st_mtime_ns, status.st_size
    except OSError:
        return absolute, None, None


def open_book(path: str) -> tuple[Optional[OpenBook], str]:
    """The book at path, read again only when the file changed; None with the reader's message."""
    pigmo = library.pigmo()
    absolute = bpy.path.abspath(path)
    key = _key(absolute)
    if key != _open["key"]:
        _open.update(key=key, book=None, error="")
        try:
            with pigmo.ColorBook(absolute) as book:
                _open["book"] = OpenBook(book.name or os.path.basename(absolute), path, list(book))
        except pigmo.ColorBookError as error:
            _open["error"] = str(error)
    book = _open["book"]
    # The same file under another spelling (relative, absolute) is the same book.
    return (book._replace(path=path) if book is not None else None), _open["error"]


def forget() -> None:
    _open.update(key=None, book=None, error="")


def same_file(a: str, b: str) -> bool:
    return os.path.realpath(bpy.path.abspath(a)) == os.path.realpath(bpy.path.abspath(b))


def palettes(refresh: bool = False) -> list:
    """The palettes found in the system and user palette folders, looked for again when asked."""
    global _palettes
    pigmo = library.pigmo()
    if pigmo is None:
        return []
    if _palettes is None or refresh:
        _palettes = pigmo.palettes()
    return _palettes


def matches(color, query: str) -> bool:
    """Whether every word of the query is found in the color's name, category or one of its tags,
    case aside."""
    fields = " ".join((color.name, color.category, *color.tags)).casefold()
    return all(word in fields for word in query.casefold().split())
