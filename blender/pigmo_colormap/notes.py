"""Texts drawn as labels, wrapped to the width of the region they are drawn in: Blender's labels cut
what does not fit."""

import blf
import bpy

# Used where no region is drawn (scripts, background runs): about the Properties editor's width.
DEFAULT_WIDTH = 300
# Panel margins, box padding and the icon take this many UI units of a region's width.
_MARGIN_UNITS = 3


def _scale(context: bpy.types.Context) -> float:
    # The system scale includes the display's DPI; it is 0 without a window.
    return context.preferences.system.ui_scale or context.preferences.view.ui_scale


def text_width(context: bpy.types.Context, text: str) -> float:
    """Pixels the text takes in the interface font."""
    blf.size(0, context.preferences.ui_styles[0].widget.points * _scale(context))
    return blf.dimensions(0, text)[0]


def available_width(context: bpy.types.Context) -> float:
    region = context.region
    width = region.width if region is not None and region.width > 0 else DEFAULT_WIDTH * _scale(context)
    return width - units(context, _MARGIN_UNITS)


def wrap(context: bpy.types.Context, text: str, width: float) -> list[str]:
    """The text in lines no wider than width, broken between words; a single word too long for a
    line is left whole."""
    lines: list[str] = []
    for word in text.split():
        if lines and text_width(context, f"{lines[-1]} {word}") <= width:
            lines[-1] += f" {word}"
        else:
            lines.append(word)
    return lines or [""]


def units(context: bpy.types.Context, count: float) -> float:
    """Pixels of that many interface units."""
    return count * 20 * _scale(context)


def wrapped(layout: bpy.types.UILayout, context: bpy.types.Context, text: str, icon: str = "NONE") -> None:
    """The text as labels, one a line, the icon before the first."""
    column = layout.column(align=True)
    for i, line in enumerate(wrap(context, text, available_width(context))):
        column.label(text=line, icon=icon if i == 0 else ("BLANK1" if icon != "NONE" else "NONE"))
