"""A book's colors as a Blender palette, for texture and vertex painting."""

import bpy

from . import books, library

# Marks the palettes made from a book, so adding the book again refreshes its palette instead of
# piling up copies, and leaves the artist's own palettes alone.
SOURCE = "pigmo_book"


def palette_for(path: str, name: str) -> bpy.types.Palette:
    """The palette made before from this book, emptied; else a new one."""
    made = next((p for p in bpy.data.palettes if p.get(SOURCE) == path), None)
    if made is None:
        made = bpy.data.palettes.new(name)
        made[SOURCE] = path
    else:
        made.colors.clear()
    # Nothing uses a palette until a paint tool chooses it; without this it would not be saved.
    made.use_fake_user = True
    return made


class PIGMO_OT_add_palette(bpy.types.Operator):
    """Make the book's colors a palette for texture and vertex painting"""

    bl_idname = "pigmo.add_palette"
    bl_label = "Add book to Blender palettes"
    bl_options = {"REGISTER", "UNDO"}

    filepath: books.book_property()

    def execute(self, context: bpy.types.Context) -> set[str]:
        pigmo = library.required(self)
        if pigmo is None:
            return {"CANCELLED"}
        path = bpy.path.abspath(self.filepath)
        try:
            with pigmo.ColorBook(path) as book:
                name, colors = book.name or bpy.path.display_name_from_filepath(path), list(book)
        except pigmo.ColorBookError as error:
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}
        made = palette_for(path, name)
        for color in colors:
            # Blender's palettes hold display (sRGB) values from 0 to 1.
            made.colors.new().color = [min(max(channel / 255.0, 0.0), 1.0) for channel in color.srgb]
        self.report({"INFO"}, f'Palette "{made.name}" holds the {len(colors)} colors of {name}; choose it in a '
                    "paint tool's Color Palette")
        return {"FINISHED"}
