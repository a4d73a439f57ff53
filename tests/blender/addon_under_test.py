"""Installs the add-on from the build tree's zip into this test's own, emptied Blender user folder and
enables it, as a person would: no preference points at the library.

Arguments after "--": the folder holding the assembled add-on and its zip, the built libpigmo.so, the
shipped palettes, the project's version.
"""

import shutil
import sys
import types
from pathlib import Path

import addon_utils
import bpy

ADDON_DIR, LIBRARY, PALETTES = (Path(a) for a in sys.argv[sys.argv.index("--") + 1 :][:3])
VERSION = sys.argv[sys.argv.index("--") + 4]
ZIP = ADDON_DIR / "pigmo_colormap.zip"
CENTROID_BOOK = PALETTES / "ISCC-NBS Centroid Colors.cxf"
SAMPLES_BOOK = PALETTES / "Test Color Samples.cxf"


def enable():
    shutil.rmtree(bpy.utils.user_resource("SCRIPTS", path="addons"), ignore_errors=True)
    assert bpy.ops.preferences.addon_install(filepath=str(ZIP)) == {"FINISHED"}
    module = addon_utils.enable("pigmo_colormap", default_set=True, handle_error=None)
    assert module is not None, "the add-on did not enable"
    assert Path(module.__file__).parent.parent == Path(bpy.utils.user_resource("SCRIPTS", path="addons"))
    from pigmo_colormap import library

    assert bpy.context.preferences.addons["pigmo_colormap"].preferences.library_path == ""
    pigmo = library.pigmo()
    assert pigmo is not None, library.problem()
    # Found through the record the zip carries: the library built beside it.
    assert library.recorded() == LIBRARY, library.recorded()
    return pigmo


def in_gamut_color(pigmo, book_path):
    """Index and record of the first color whose sRGB lies well inside 0..255 on every channel."""
    book = pigmo.ColorBook(book_path)
    return next((i, c) for i, c in enumerate(book) if all(5 < v < 250 for v in c.srgb))


class Recorder:
    """Stands in for a UILayout: records what is drawn into it and into the layouts made from it
    (rows, columns, boxes, splits), in order."""

    def __init__(self, drawn=None):
        self.drawn = [] if drawn is None else drawn

    def label(self, text="", icon="NONE", **_):
        self.drawn.append(("label", text))

    def operator(self, idname, **options):
        properties = types.SimpleNamespace()
        self.drawn.append(("operator", idname, options, properties))
        return properties

    def template_icon(self, icon_value, scale=1.0):
        self.drawn.append(("icon", icon_value, scale))

    def prop(self, data, name, **_):
        self.drawn.append(("prop", name))

    def template_list(self, *arguments, **options):
        self.drawn.append(("list", arguments, options))

    def __getattr__(self, name):
        return lambda *arguments, **options: Recorder(self.drawn)

    @property
    def texts(self):
        return [entry[1] for entry in self.drawn if entry[0] == "label"]

    def operators(self, idname):
        return [entry for entry in self.drawn if entry[0] == "operator" and entry[1] == idname]
