"""Finding libpigmo.so and loading the pigmo package that ships inside the add-on."""

import importlib
import os
from pathlib import Path
from types import ModuleType
from typing import Optional

import bpy

LIBRARY_NAME = "libpigmo.so"
# Written when the add-on is assembled and again when it is installed: the library it was made with,
# so the zip finds it after Blender copied the add-on into its own folder.
RECORD = "libpigmo.path"

_loaded: Optional[ModuleType] = None
_problem = ""
_looked_at: list[str] = []


class PigmoPreferences(bpy.types.AddonPreferences):
    bl_idname = __package__

    library_path: bpy.props.StringProperty(
        name="Pigmo library",
        description="libpigmo.so to use instead of the one this add-on was installed with",
        subtype="FILE_PATH",
        update=lambda self, context: forget_failure(),
    )

    def draw(self, context: bpy.types.Context) -> None:
        self.layout.prop(self, "library_path")
        if _problem:
            column = self.layout.column(align=True)
            column.label(text=_problem, icon="ERROR")
            for place in _looked_at:
                column.label(text=f"looked at {place}", icon="BLANK1")


def recorded() -> Optional[Path]:
    """The library the add-on was assembled or installed with, if it says."""
    try:
        text = (Path(__file__).parent / RECORD).read_text(encoding="utf-8").strip()
    except (OSError, UnicodeDecodeError):
        return None
    return Path(text) if text else None


def candidates(preference: str) -> list[Path]:
    """Library files to try, in order: the preference, the recorded library, and beside the add-on
    where it is used from its installed folder."""
    places = [Path(bpy.path.abspath(preference))] if preference else []
    record = recorded()
    if record is not None:
        places.append(record)
    # Used in place as <prefix>/share/pigmo/blender/pigmo_colormap/, beside <prefix>/lib/libpigmo.so.
    folder = Path(__file__).resolve().parent
    if [parent.name for parent in folder.parents[:3]] == ["blender", "pigmo", "share"]:
        places.append(folder.parents[3] / "lib" / LIBRARY_NAME)
    return places


def forget_failure() -> None:
    """Lets the next use try again, after the preference changed."""
    global _problem
    _problem = ""


def pigmo() -> Optional[ModuleType]:
    """The pigmo package over the first library found, or None with problem() saying why. The
    package itself then tries the system's library path."""
    global _loaded, _problem, _looked_at
    if _loaded is not None or _problem:
        return _loaded
    preference = bpy.context.preferences.addons[__package__].preferences.library_path
    places = candidates(preference)
    found = next((place for place in places if place.is_file()), None)
    if found is not None:
        os.environ["PIGMO_LIBRARY"] = str(found)
    try:
        _loaded = importlib.import_module(".pigmo", __package__)
    except ImportError as error:
        _looked_at = [str(place) for place in places] + ["the system's library path"]
        _problem = f"{LIBRARY_NAME} not found" if found is None else f"{found} cannot be used: {error}"
    return _loaded


def problem() -> str:
    return _problem


def required(operator: bpy.types.Operator) -> Optional[ModuleType]:
    """The pigmo package for an operator; None once the operator has reported why there is none."""
    loaded = pigmo()
    if loaded is None:
        operator.report({"ERROR"}, problem())
    return loaded
