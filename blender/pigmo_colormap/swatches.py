"""The book's colors as a grid of swatches that scrolls and filters: a list of one cell a color, each
cell a button that picks its color and names it in its tooltip."""

import bpy

from . import books, icons, notes, picking

LIST = "PIGMO_UL_swatches"
# Cells are about this many interface units wide and tall.
CELL_UNITS = 1.5
ROWS = 6


class PigmoSwatch(bpy.types.PropertyGroup):
    """One cell of the grid; its place in the list is the color's index in the book."""


class PIGMO_UL_swatches(bpy.types.UIList):
    def draw_item(self, context, layout, data, item, icon, active_data, active_property, index=0, flt_flag=0):
        book, _ = books.open_book(context.scene.pigmo_book)
        if book is None or index >= len(book.colors):
            return
        button = layout.operator(picking.PIGMO_OT_pick_color.bl_idname, text="",
                                 icon_value=icons.swatch(book.colors[index].srgb), emboss=False)
        button.filepath = book.path
        button.number = index + 1

    def draw_filter(self, context, layout):
        # The search field above the grid is the one filter; sorting would scramble the book's order.
        layout.prop(context.window_manager, "pigmo_search", text="", icon="VIEWZOOM")

    def filter_items(self, context, data, property):
        book, _ = books.open_book(context.scene.pigmo_book)
        colors = book.colors if book is not None else []
        query = context.window_manager.pigmo_search
        cells = len(getattr(data, property))
        shown = self.bitflag_filter_item
        return [shown if i < len(colors) and books.matches(colors[i], query) else 0 for i in range(cells)], []


def _picked(window_manager) -> int:
    """The active material's pick when it is a color of the shown book, so the grid marks it."""
    context = bpy.context
    obj = context.active_object
    pick = picking.stored_pick(obj.active_material if obj else None)
    if not isinstance(pick, dict) or not isinstance(pick.get("book"), str) or not isinstance(pick.get("index"), int):
        return -1
    return pick["index"] if books.same_file(pick["book"], context.scene.pigmo_book) else -1


def fill(count: int) -> None:
    """One cell a color. Blender does not let a panel change data while it draws, so draw asks for
    this through a timer."""
    cells = bpy.context.window_manager.pigmo_swatches
    if len(cells) != count:
        cells.clear()
        for _ in range(count):
            cells.add()
        for window in bpy.context.window_manager.windows:
            for area in window.screen.areas:
                area.tag_redraw()


def draw(layout, context, book):
    """The search field, the grid and how many colors it shows."""
    window_manager = context.window_manager
    if len(window_manager.pigmo_swatches) != len(book.colors):
        count = len(book.colors)
        bpy.app.timers.register(lambda: fill(count), first_interval=0.0)
    query = window_manager.pigmo_search
    shown = sum(books.matches(color, query) for color in book.colors) if query else len(book.colors)
    header = layout.row(align=True)
    header.prop(window_manager, "pigmo_search", text="", icon="VIEWZOOM")
    counted = header.row()
    counted.alignment = "RIGHT"
    counted.label(text=f"{shown} of {len(book.colors)}" if query else f"{len(book.colors)} colors")
    columns = max(4, int(notes.available_width(context) / notes.units(context, CELL_UNITS)))
    grid = layout.column()
    grid.scale_y = CELL_UNITS
    # Small books take the rows they fill; large ones scroll, and the grid's handle makes it taller.
    rows = min(ROWS, max(1, -(-shown // columns)))
    grid.template_list(LIST, "", window_manager, "pigmo_swatches", window_manager, "pigmo_swatch_picked",
                       type="GRID", columns=columns, rows=rows)
    if not shown:
        layout.label(text=f"No color of {book.name} matches that", icon="INFO")


CLASSES = (PigmoSwatch, PIGMO_UL_swatches)


def register():
    for cls in CLASSES:
        bpy.utils.register_class(cls)
    bpy.types.WindowManager.pigmo_swatches = bpy.props.CollectionProperty(type=PigmoSwatch)
    bpy.types.WindowManager.pigmo_swatch_picked = bpy.props.IntProperty(get=_picked, set=lambda self, value: None)
    bpy.types.WindowManager.pigmo_search = bpy.props.StringProperty(
        name="Search", description="Show the colors whose name, category or tags hold every word typed here",
        options={"TEXTEDIT_UPDATE"},
    )


def unregister():
    del bpy.types.WindowManager.pigmo_search
    del bpy.types.WindowManager.pigmo_swatch_picked
    del bpy.types.WindowManager.pigmo_swatches
    for cls in reversed(CLASSES):
        bpy.utils.unregister_class(cls)
