"""Pigmo Color Map for Blender: measured colors from color books (CxF, ASE, GPL) in materials."""

# Blender 3.x reads bl_info; 4.2 and later read blender_manifest.toml beside it, where the add-on is
# installed as an extension under another package name, so the code imports relatively throughout.
bl_info = {
    "name": "Pigmo Color Map",
    "author": "Pigmo",
    "version": (0, 1, 0),
    "blender": (3, 4, 0),
    "location": "Properties > Material > Pigmo Color Map; Shader Editor > Sidebar > Pigmo",
    "description": "Pick colors from color books (CxF, ASE, GPL) into a material's \"Pigmo Color\" node",
    "category": "Material",
}

import bpy

from . import icons, library, palette, panel, picking, swatches

_CLASSES = (library.PigmoPreferences, picking.PIGMO_OT_pick_color, palette.PIGMO_OT_add_palette)


def register():
    icons.register()
    for cls in _CLASSES:
        bpy.utils.register_class(cls)
    swatches.register()
    panel.register()


def unregister():
    panel.unregister()
    swatches.unregister()
    for cls in reversed(_CLASSES):
        bpy.utils.unregister_class(cls)
    icons.unregister()
