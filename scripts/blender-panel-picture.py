"""Shows the add-on's panel in a real Blender window and photographs the screen: run by
readme-pictures.sh under Xvfb, in a fresh user folder.

Arguments after "--": the add-on's zip, the shipped book's file name, the color's number (from 1), the
screenshot to write, and a file to write the panel region's width, height and left and bottom edges
to, in pixels from the screen's bottom left corner as Blender counts.
"""

import os
import subprocess
import sys
import traceback

import addon_utils
import bpy

ZIP, BOOK_FILE, NUMBER, SCREENSHOT, GEOMETRY = sys.argv[sys.argv.index("--") + 1 :][:5]


def prepare():
    # Installed as a person would, with no preference set: the library is found from the zip's record.
    bpy.ops.preferences.addon_install(filepath=ZIP, overwrite=True)
    assert addon_utils.enable("pigmo_colormap", default_set=True, handle_error=None) is not None
    from pigmo_colormap import books

    scene = bpy.context.scene
    # The Workbench engine draws no material panels between the material and the add-on's panel.
    scene.render.engine = "BLENDER_WORKBENCH"
    book = bpy.path.relpath(next(p.path for p in books.palettes() if os.path.basename(p.path) == BOOK_FILE))
    scene.pigmo_book = book
    bpy.context.view_layer.objects.active = bpy.data.objects["Cube"]
    assert bpy.ops.pigmo.pick_color(filepath=book, number=int(NUMBER)) == {"FINISHED"}
    # Panels below the add-on's would be cut by the crop; without them the region ends where it ends.
    for name in ("MATERIAL_PT_lineart", "MATERIAL_PT_viewport", "MATERIAL_PT_custom_props"):
        bpy.utils.unregister_class(getattr(bpy.types, name))


def failing(step):
    """A window stays open after a script's error; this ends Blender with a failure instead."""
    def run():
        try:
            step()
        except Exception:
            traceback.print_exc()
            sys.stderr.flush()
            os._exit(1)
    return run


def properties():
    window = bpy.context.window_manager.windows[0]
    return window, next(a for a in window.screen.areas if a.type == "PROPERTIES")


def fill_window():
    window, area = properties()
    with bpy.context.temp_override(window=window, area=area):
        bpy.ops.screen.screen_full_area(use_hide_panels=True)
    # The area is a new one after that; its tabs exist once it has drawn.
    bpy.app.timers.register(failing(show_material), first_interval=1.0)


def show_material():
    properties()[1].spaces[0].context = "MATERIAL"


def photograph():
    window, area = properties()
    region = next(r for r in area.regions if r.type == "WINDOW")
    with open(GEOMETRY, "w", encoding="utf-8") as out:
        out.write(f"{region.width} {region.height} {window.x + region.x} {window.y + region.y}\n")
    subprocess.run(["import", "-window", "root", SCREENSHOT], check=True)
    bpy.ops.wm.quit_blender()


failing(prepare)()
bpy.app.timers.register(failing(fill_window), first_interval=1.0)
# Software OpenGL draws slowly; the window has drawn long before this.
bpy.app.timers.register(failing(photograph), first_interval=12.0)
