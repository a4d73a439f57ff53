"""Preview icons made from pixels: color swatches and reflectance charts, made once each."""

import bpy
import bpy.utils.previews

_previews = None  # made at register


def register() -> None:
    global _previews
    _previews = bpy.utils.previews.new()


def unregister() -> None:
    bpy.utils.previews.remove(_previews)


def _made(key: str, width: int, height: int, pixels: list[float], small: bool) -> int:
    if key not in _previews:
        preview = _previews.new(key)
        preview.image_size = (width, height)
        preview.image_pixels_float = pixels
        if small:
            # Buttons and labels draw the icon size; large templates draw the image.
            preview.icon_size = (width, height)
            preview.icon_pixels_float = pixels
    return _previews[key].icon_id


# A plain color scales to any size unchanged, so a few pixels make every swatch, however many a large
# book's grid shows.
_SWATCH_SIDE = 8


def swatch(srgb) -> int:
    """A square of the color. Icons show display values, so it takes the 0..255 sRGB, not linear RGB:
    the swatch looks as the Standard view transform shows the color."""
    rgba = [min(max(channel / 255.0, 0.0), 1.0) for channel in srgb] + [1.0]
    key = "swatch " + ",".join(f"{v:.4f}" for v in rgba)
    return _made(key, _SWATCH_SIDE, _SWATCH_SIDE, rgba * _SWATCH_SIDE**2, small=True)


def image(key: str, width: int, height: int, pixels: list[float]) -> int:
    """An icon for large templates only, from RGBA floats, bottom row first."""
    return _made(key, width, height, pixels, small=False)
