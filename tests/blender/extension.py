"""The zip as a Blender 4.2+ extension: its manifest against the fields and rules of Blender's published
manifest schema (version 1.0.0), its version against bl_info's and the project's, and the add-on
working under the package name extensions get, bl_ext.<repository>.pigmo_colormap."""

import ast
import importlib
import re
import shutil
import sys
import tempfile
import tomllib
import zipfile
from pathlib import Path

import bpy

sys.path.insert(0, str(Path(__file__).parent))
import addon_under_test  # noqa: E402

# Blender's extension manifest schema 1.0.0: the required fields, the optional ones, and their types.
REQUIRED = {"schema_version": str, "id": str, "version": str, "name": str, "tagline": str, "maintainer": str,
            "type": str, "license": list, "blender_version_min": str}
OPTIONAL = {"blender_version_max": str, "website": str, "copyright": list, "permissions": dict, "tags": list,
            "platforms": list, "wheels": list, "build": dict}
SEMVER = re.compile(r"^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(?:-[0-9A-Za-z.-]+)?(?:\+[0-9A-Za-z.-]+)?$")
CONTROL = re.compile(r"[\x00-\x1f\x7f-\x9f]")
TERSE = 64  # characters of a tagline or a permission's reason
PLATFORMS = {"windows-x64", "windows-arm64", "macos-x64", "macos-arm64", "linux-x64"}
PERMISSIONS = {"files", "network", "clipboard", "camera", "microphone"}
ADDON_TAGS = {"3D View", "Add Curve", "Add Mesh", "Animation", "Bake", "Camera", "Compositing", "Development",
              "Game Engine", "Geometry Nodes", "Grease Pencil", "Import-Export", "Lighting", "Material", "Modeling",
              "Mesh", "Node", "Object", "Paint", "Pipeline", "Physics", "Render", "Rigging", "Scene", "Sculpt",
              "Sequencer", "System", "Text Editor", "Tracking", "User Interface", "UV"}


def plain_text(value):
    return bool(value.strip()) and value == value.strip() and not CONTROL.search(value)


def terse(value):
    """A short description: plain, at most 64 characters, not ending in punctuation."""
    return plain_text(value) and len(value) <= TERSE and (value[-1].isalnum() or value[-1] in ")]}")


def identifier(value):
    return value.isidentifier() and "__" not in value and not value.startswith("_") and not value.endswith("_")


def version_numbers(value):
    parts = value.split(".")
    return tuple(int(p) for p in parts) if len(parts) == 3 and all(p.isdigit() for p in parts) else None


RULES = (
    ("schema_version", lambda v: SEMVER.match(v), "a semantic version"),
    ("id", identifier, "a Python identifier without leading, trailing or double underscores"),
    ("version", lambda v: SEMVER.match(v), "a semantic version"),
    ("name", plain_text, "plain text"),
    ("tagline", terse, "at most 64 characters, not ending in punctuation"),
    ("maintainer", plain_text, "plain text"),
    ("type", lambda v: v in ("add-on", "theme"), '"add-on" or "theme"'),
    ("license", lambda v: v and all(isinstance(x, str) and x.startswith("SPDX:") and x[5:].strip() for x in v),
     'a list of "SPDX:" identifiers'),
    ("blender_version_min", lambda v: (version_numbers(v) or (0,)) >= (4, 2, 0), "three numbers, 4.2.0 or later"),
    ("tags", lambda v: v and set(v) <= ADDON_TAGS, "tags Blender knows for add-ons"),
    ("platforms", lambda v: v and set(v) <= PLATFORMS, "platforms Blender knows"),
    ("permissions", lambda v: set(v) <= PERMISSIONS and all(isinstance(x, str) and terse(x) for x in v.values()),
     "known permissions, each with a short reason"),
)


def schema_errors(manifest):
    errors = [f'missing "{key}"' for key in REQUIRED if key not in manifest]
    errors += [f'unknown "{key}"' for key in manifest if key not in REQUIRED and key not in OPTIONAL]
    for key, value in manifest.items():
        wanted = REQUIRED.get(key) or OPTIONAL.get(key)
        if wanted is not None and not isinstance(value, wanted):
            errors.append(f'"{key}" must be a {wanted.__name__}')
    for key, rule, what in RULES:
        if key in manifest and isinstance(manifest[key], REQUIRED.get(key) or OPTIONAL[key]) and not rule(manifest[key]):
            errors.append(f'"{key}" must be {what}, not {manifest[key]!r}')
    return errors


def bl_info(source):
    """bl_info read as Blender 3.x reads it, without running the module."""
    for node in ast.parse(source).body:
        if isinstance(node, ast.Assign) and [t.id for t in node.targets if isinstance(t, ast.Name)] == ["bl_info"]:
            return ast.literal_eval(node.value)
    raise AssertionError("no bl_info")


with zipfile.ZipFile(addon_under_test.ZIP) as archive:
    names = archive.namelist()
    manifest = tomllib.loads(archive.read("pigmo_colormap/blender_manifest.toml").decode("utf-8"))
    info = bl_info(archive.read("pigmo_colormap/__init__.py").decode("utf-8"))
# One folder holding both: Blender 3.x installs the folder as the add-on, 4.2 finds the manifest in it.
assert {name.split("/")[0] for name in names} == {"pigmo_colormap"}, names
assert not [name for name in names if "__pycache__" in name], names

assert schema_errors(manifest) == [], schema_errors(manifest)
assert manifest["id"] == "pigmo_colormap" and manifest["type"] == "add-on" and manifest["platforms"] == ["linux-x64"]
assert "files" in manifest["permissions"] and "clipboard" in manifest["permissions"]
assert manifest["version"] == addon_under_test.VERSION == ".".join(map(str, info["version"])), (manifest, info)
assert info["name"] == manifest["name"]
# The rules themselves catch what Blender refuses.
for broken, field in (
    ({**manifest, "tagline": "Ends with a period."}, "tagline"),
    ({**manifest, "id": "_pigmo"}, "id"),
    ({**manifest, "license": ["GPL-3.0-or-later"]}, "license"),
    ({**manifest, "blender_version_min": "3.4.0"}, "blender_version_min"),
    ({**manifest, "permissions": {"disk": "Read books"}}, "permissions"),
    ({key: value for key, value in manifest.items() if key != "maintainer"}, "maintainer"),
):
    assert any(f'"{field}"' in error for error in schema_errors(broken)), (field, schema_errors(broken))

# Extensions are imported as bl_ext.<repository>.<id>; the add-on must register, find its library and
# pick under that name as it does under its own.
package = "bl_ext.user_default.pigmo_colormap"
root = Path(tempfile.mkdtemp(prefix="pigmo-extension-"))
try:
    with zipfile.ZipFile(addon_under_test.ZIP) as archive:
        archive.extractall(root / "bl_ext" / "user_default")
    sys.path.insert(0, str(root))
    module = importlib.import_module(package)
    entry = bpy.context.preferences.addons.new()
    entry.module = package
    module.register()
    assert bpy.context.preferences.addons[package].preferences.library_path == ""
    library = importlib.import_module(package + ".library")
    assert library.pigmo() is not None, library.problem()
    bpy.context.view_layer.objects.active = bpy.data.objects["Cube"]
    assert bpy.ops.pigmo.pick_color(filepath=str(addon_under_test.SAMPLES_BOOK), number=4) == {"FINISHED"}
    assert bpy.data.objects["Cube"].active_material["pigmo"]["name"] == "TCS04"
    module.unregister()
    bpy.context.preferences.addons.remove(entry)
finally:
    shutil.rmtree(root)
