"""What a careless caller gets: a clear error in the caller's terms, never a wrong answer."""

import math

import numpy
import pytest

import pigmo


@pytest.fixture
def book_path(palette_dir):
    return palette_dir / "Test Color Samples.cxf"


def test_a_closed_book_says_so_and_closing_twice_is_harmless(book_path):
    with pigmo.ColorBook(book_path) as book:
        first = book[0]
        assert not book.closed
    assert book.closed and "closed" in repr(book)
    for use in (len, lambda b: b[0], iter, lambda b: b.__enter__()):
        with pytest.raises(ValueError, match="^the book is closed$"):
            use(book)
    book.close()
    reopened = pigmo.ColorBook(book_path)
    colors = iter(reopened)
    reopened.close()
    with pytest.raises(ValueError, match="the book is closed"):
        next(colors)
    assert pigmo.ColorBook(book_path)[0] == first


def test_numpy_integers_index_books_and_the_catalogue(book_path):
    book = pigmo.ColorBook(book_path)
    assert book[numpy.int64(3)] == book[3] and book[numpy.int32(-1)] == book[14]
    assert pigmo.centroid(numpy.uint16(5)) == pigmo.centroid(5)


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda book: pigmo.ColorBook(str(book) + "\0.txt"), ValueError, "embedded null byte"),
        (lambda book: pigmo.dominant_colors(str(book).encode() + b"\0"), ValueError, "embedded null byte"),
        (lambda book: pigmo.html_color((math.nan, 0, 0)), ValueError, "expected finite numbers"),
        (lambda book: pigmo.html_color((0, math.inf, 0)), ValueError, "expected finite numbers"),
        (lambda book: pigmo.harmony((math.nan, 0, 0), "near"), ValueError, "expected finite numbers"),
        (lambda book: pigmo.harmony((1e308, 1e308, 0), "complement"), ValueError, "values are too large"),
        (lambda book: pigmo.centroid(3.5), TypeError, "centroid: the index must be a whole number, not float 3.5"),
        (
            lambda book: pigmo.dominant_colors(numpy.zeros((2, 2, 3), numpy.uint8), 2.0),
            TypeError,
            "dominant_colors: count must be a whole number, not float 2.0",
        ),
        (lambda book: pigmo.ColorBook(book)[1.0], TypeError, "a ColorBook index must be a whole number"),
        (lambda book: pigmo.ColorBook(book)["TCS01"], TypeError, "a ColorBook index must be a whole number"),
    ],
    ids=[
        "nul_in_book_path",
        "nul_in_image_path",
        "html_of_nan",
        "html_of_infinity",
        "harmony_of_nan",
        "harmony_overflowing",
        "float_centroid",
        "float_count",
        "float_book_index",
        "name_as_book_index",
    ],
)
def test_bad_calls_raise_in_the_callers_terms(book_path, call, error, words):
    with pytest.raises(error) as raised:
        call(book_path)
    assert words in str(raised.value)
