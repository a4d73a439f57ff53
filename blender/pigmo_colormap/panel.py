"""The "Pigmo Color Map" panel: palettes, a book, a grid of its swatches to search and scroll, and the
picked color."""

import math
import os

import bpy

from . import books, chart, icons, library, notes, picking, swatches


# The enum's items must outlive the call that returns them.
_palette_items_kept = []


def _palette_items(scene, context):
    global _palette_items_kept
    found = books.palettes()
    if scene.pigmo_book:
        first = "Other book"
    else:
        first = "Choose a palette" if found else "No palettes found"
    items = [("NONE", first, "A book that is not in the palette folders", 0)]
    items += [(str(i), f"{p.name or os.path.basename(p.path)} ({p.kind})", p.path, i + 1) for i, p in enumerate(found)]
    _palette_items_kept = items
    return items


def _palette_get(scene) -> int:
    """The palette the Book field names, so the menu follows what is typed there."""
    if scene.pigmo_book:
        for i, found in enumerate(books.palettes()):
            if books.same_file(found.path, scene.pigmo_book):
                return i + 1
    return 0


def _palette_set(scene, value: int) -> None:
    found = books.palettes()
    if 0 < value <= len(found):
        scene.pigmo_book = found[value - 1].path


class PIGMO_OT_refresh_palettes(bpy.types.Operator):
    """Look for palette files again, in the system and user palette folders"""

    bl_idname = "pigmo.refresh_palettes"
    bl_label = "Refresh Palettes"

    def execute(self, context):
        books.palettes(refresh=True)
        return {"FINISHED"}


class PIGMO_OT_copy_hex(bpy.types.Operator):
    """Copy the color's #RRGGBB to the clipboard"""

    bl_idname = "pigmo.copy_hex"
    bl_label = "Copy"
    bl_options = {"INTERNAL"}

    text: bpy.props.StringProperty()

    def execute(self, context):
        context.window_manager.clipboard = self.text
        self.report({"INFO"}, f"Copied {self.text}")
        return {"FINISHED"}


def _text(value):
    if not isinstance(value, str):
        raise TypeError
    return value


def _numbers(value, count=None):
    """A list of finite numbers (count of them when given)."""
    numbers = [float(v) for v in value if not isinstance(v, (str, bytes))]
    if len(numbers) != len(value) or (count is not None and len(numbers) != count):
        raise ValueError
    if not all(math.isfinite(v) for v in numbers):
        raise ValueError
    return numbers


def _triple(digits):
    return lambda value: "  ".join(f"{v:.{digits}f}" for v in _numbers(value, 3))


def _tags(value):
    if isinstance(value, (str, bytes)):
        raise TypeError
    return ", ".join(_text(tag) for tag in value) or "none"


def _index(value):
    if isinstance(value, bool) or not isinstance(value, int) or value < 0:
        raise ValueError
    return value


# The fields a pick stores, and how each is shown.
_PICK_FIELDS = (
    ("Category", "category", _text),
    ("L*a*b*", "lab", _triple(2)),
    ("sRGB", "srgb", _triple(1)),
    ("Hex", "html", _text),
    ("Linear RGB", "linear_rgb", _triple(4)),
    ("Tags", "tags", _tags),
)


def _shown(pick, key, show):
    """The field as text, or None when it is missing or not what a pick stores."""
    try:
        return show(pick[key])
    except (KeyError, TypeError, ValueError):
        return None


# The chart's side in interface units, and a label row beside each unit.
CHART_UNITS = 8
# The picked color's swatch, in interface units.
SWATCH_UNITS = 4


def draw_chart(layout, reflectance, srgb):
    """The reflectance curve with its axes labelled: reflectance up, wavelength across."""
    layout.label(text="Reflectance by wavelength (nm)")
    row = layout.row(align=True)
    # Left aligned, the axis and the chart keep their own widths, so the labels stay beside the chart.
    row.alignment = "LEFT"
    axis = row.column(align=True)
    axis.ui_units_x = 2
    ceiling = chart.top(reflectance)
    heights = {0: f"{ceiling:g}", CHART_UNITS // 2 - 1: f"{ceiling / 2:g}", CHART_UNITS - 1: "0"}
    for unit in range(CHART_UNITS):
        axis.label(text=heights.get(unit, ""))
    plot = row.column(align=True)
    plot.ui_units_x = CHART_UNITS
    plot.template_icon(icon_value=icons.image(chart.key(reflectance, srgb), *chart.render(reflectance, srgb)),
                       scale=CHART_UNITS)
    ends = plot.split(factor=0.5, align=True)
    first, last = ("380", "730") if len(reflectance) == 36 else ("1", str(len(reflectance)))
    ends.label(text=first)
    right = ends.row()
    right.alignment = "RIGHT"
    right.label(text=last)


def draw_pick(layout, context, pick):
    """The stored pick, field by field; what a damaged file or a script left there is drawn as far as
    it goes, with a note."""
    box = layout.box()
    if not isinstance(pick, dict):
        notes.wrapped(box, context, f'The material\'s "pigmo" property holds {str(pick)[:40]!r}, not a pick. '
                      "Pick a color to replace it.", icon="ERROR")
        return
    damaged = []
    name = _shown(pick, "name", _text)
    srgb = _shown(pick, "srgb", lambda v: _numbers(v, 3))
    html = _shown(pick, "html", _text)
    notes.wrapped(box, context, name if name is not None else "(no name)")
    top = box.row()
    if srgb is not None:
        top.template_icon(icon_value=icons.swatch(srgb), scale=SWATCH_UNITS)
    # Short texts only beside the swatch, so they fit the narrow sidebars too.
    about = top.column(align=True)
    hex_row = about.row(align=True)
    hex_row.alignment = "LEFT"
    hex_row.label(text=html if html is not None else "?")
    if html is not None:
        hex_row.operator("pigmo.copy_hex", text="", icon="COPYDOWN").text = html
    number = _shown(pick, "index", _index)
    if number is not None:
        about.label(text=f"No. {number + 1}")

    rows = []
    book = _shown(pick, "book", _text)
    if book is not None:
        rows.append(("Book", os.path.basename(book)))
    for label, key, show in _PICK_FIELDS:
        value = _shown(pick, key, show)
        if value is None:
            damaged.append(key)
        if key != "html":
            rows.append((label, value if value is not None else "?"))
    # The labels' column is as wide as its longest label, so none is cut; values wrap beside it.
    room = notes.available_width(context)
    widest = max(notes.text_width(context, label) for label, _ in rows) + notes.units(context, 1)
    factor = min(0.5, widest / room)
    fields = box.column(align=True)
    for label, value in rows:
        for i, line in enumerate(notes.wrap(context, value, room * (1 - factor))):
            row = fields.split(factor=factor)
            row.label(text=label if i == 0 else "")
            row.label(text=line)
    reflectance = _shown(pick, "reflectance", _numbers)
    if reflectance and srgb:
        draw_chart(box, reflectance, srgb)
    if name is None:
        damaged.insert(0, "name")
    if reflectance is None:
        damaged.append("reflectance")
    if damaged:
        notes.wrapped(box, context, f"The stored pick is damaged ({', '.join(damaged)}). Pick a color to mend it.",
                      icon="ERROR")


def draw_missing_library(layout, context):
    notes.wrapped(layout, context, library.problem(), icon="ERROR")
    notes.wrapped(layout, context, "Install Pigmo (the .deb or cmake --install), then this add-on's zip from "
                  "share/pigmo/blender in Pigmo's folder; or choose the library in the preferences.")
    layout.operator("preferences.addon_show", text="Open Preferences", icon="PREFERENCES").module = __package__


def draw_view_note(layout, context):
    """Swatches are icons, drawn without the scene's view transform."""
    transform = context.scene.view_settings.view_transform
    if transform != "Standard":
        notes.wrapped(layout, context, f"Swatches show colors as Standard does, not {transform}", icon="INFO")


def draw_panel(layout, context):
    scene = context.scene
    if library.pigmo() is None:
        draw_missing_library(layout, context)
        return
    row = layout.row(align=True)
    row.prop(scene, "pigmo_palette", text="Palette")
    row.operator("pigmo.refresh_palettes", text="", icon="FILE_REFRESH")
    layout.prop(scene, "pigmo_book", text="Book")

    obj = context.active_object
    pick = picking.stored_pick(obj.active_material if obj else None)
    if scene.pigmo_book:
        book, error = books.open_book(scene.pigmo_book)
        if book is None:
            notes.wrapped(layout.box(), context, error, icon="ERROR")
        else:
            swatches.draw(layout, context, book)
            layout.operator("pigmo.add_palette", icon="COLOR").filepath = scene.pigmo_book
    draw_view_note(layout, context)
    if pick is not None:
        draw_pick(layout, context, pick)
    elif obj is None:
        layout.label(text="Select an object to pick a color for.", icon="INFO")


class PigmoPanel:
    bl_label = "Pigmo Color Map"

    def draw(self, context):
        draw_panel(self.layout, context)


class PIGMO_PT_material(PigmoPanel, bpy.types.Panel):
    bl_idname = "PIGMO_PT_material"
    bl_space_type = "PROPERTIES"
    bl_region_type = "WINDOW"
    bl_context = "material"


class PIGMO_PT_shader_editor(PigmoPanel, bpy.types.Panel):
    bl_idname = "PIGMO_PT_shader_editor"
    bl_space_type = "NODE_EDITOR"
    bl_region_type = "UI"
    bl_category = "Pigmo"

    @classmethod
    def poll(cls, context):
        return getattr(context.space_data, "tree_type", "") == "ShaderNodeTree"


CLASSES = (PIGMO_OT_refresh_palettes, PIGMO_OT_copy_hex, PIGMO_PT_material, PIGMO_PT_shader_editor)


def register():
    bpy.types.Scene.pigmo_palette = bpy.props.EnumProperty(
        name="Palette", description="Palettes found in the system and user palette folders", items=_palette_items,
        get=_palette_get, set=_palette_set,
    )
    bpy.types.Scene.pigmo_book = books.book_property()
    for cls in CLASSES:
        bpy.utils.register_class(cls)


def unregister():
    for cls in reversed(CLASSES):
        bpy.utils.unregister_class(cls)
    del bpy.types.Scene.pigmo_book, bpy.types.Scene.pigmo_palette
    books.forget()
