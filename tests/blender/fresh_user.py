"""A fresh Blender user folder given only the installed add-on's zip: it installs, finds the library it
was installed with (no preference set), lists the shipped books and picks Medium Gray by searching.

Arguments after "--": the installation prefix (/usr for the Debian package).
"""

import shutil
import sys
from pathlib import Path

import addon_utils
import bpy

PREFIX = Path(sys.argv[sys.argv.index("--") + 1])

shutil.rmtree(bpy.utils.user_resource("SCRIPTS", path="addons"), ignore_errors=True)
bpy.ops.preferences.addon_install(filepath=str(PREFIX / "share/pigmo/blender/pigmo_colormap.zip"))
assert addon_utils.enable("pigmo_colormap", default_set=True, handle_error=None) is not None
from pigmo_colormap import books, library  # noqa: E402

assert library.pigmo() is not None, library.problem()
assert library.recorded() == PREFIX / "lib/libpigmo.so", library.recorded()
shipped = next(p for p in books.palettes() if p.name == "ISCC-NBS Centroid Colors")
assert Path(shipped.path).is_relative_to(PREFIX / "share/pigmo"), shipped.path

scene = bpy.context.scene
scene.pigmo_book = shipped.path
assert scene.pigmo_palette != "NONE"
book, error = books.open_book(scene.pigmo_book)
[index] = [i for i, color in enumerate(book.colors) if color.name == "Medium Gray"]
assert books.matches(book.colors[index], "medium g")
bpy.context.view_layer.objects.active = bpy.data.objects["Cube"]
assert bpy.ops.pigmo.pick_color(filepath=scene.pigmo_book, number=index + 1) == {"FINISHED"}
material = bpy.data.objects["Cube"].active_material
assert material["pigmo"]["name"] == "Medium Gray"
node = material.node_tree.nodes["Pigmo Color"]
assert material.node_tree.nodes["Principled BSDF"].inputs["Base Color"].links[0].from_node == node
print(f"picked Medium Gray ({material['pigmo']['html']}), No. {index + 1} of {shipped.path}")
