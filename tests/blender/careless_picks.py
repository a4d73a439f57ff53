"""Picks a careless user makes: a negative index, a Base Color already linked, a foreign node named
"Pigmo Color", a grease pencil object; and the panel with whatever a "pigmo" property holds."""

import math
import sys
from pathlib import Path

import bpy

sys.path.insert(0, str(Path(__file__).parent))
import addon_under_test  # noqa: E402

pigmo = addon_under_test.enable()
from pigmo_colormap import panel, picking  # noqa: E402

BOOK = str(addon_under_test.CENTROID_BOOK)


class OperatorSelf:
    """Stands in for the operator's self: its properties, and the reports it makes."""

    def __init__(self, index):
        self.filepath, self.number, self.reports = BOOK, index + 1, []

    def report(self, kinds, text):
        self.reports.append((set(kinds), text))


def pick(index=0):
    recorder = OperatorSelf(index)
    result = picking.PIGMO_OT_pick_color.execute(recorder, bpy.context)
    return result, recorder.reports


def fresh_object():
    bpy.ops.mesh.primitive_plane_add()
    obj = bpy.context.active_object
    first = pigmo.ColorBook(BOOK)[0]
    assert pick() == ({"FINISHED"}, [({"INFO"}, f"Picked {first.name} ({first.html})")])
    return obj, obj.active_material.node_tree


# A number below 1 reaches the operator and is refused, not clamped to color 1 and reported as picked.
obj, tree = fresh_object()
before = dict(obj.active_material["pigmo"].to_dict())
try:
    bpy.ops.pigmo.pick_color(filepath=BOOK, number=0)
except RuntimeError as error:
    assert "there is no color 0; colors are numbered from 1" in str(error), error
else:
    raise AssertionError("color 0 was picked")
assert obj.active_material["pigmo"].to_dict() == before

# With Base Color already linked, the node is added but not connected, and the report says so.
obj, tree = fresh_object()
principled = tree.nodes["Principled BSDF"]
checker = tree.nodes.new("ShaderNodeTexChecker")
tree.links.new(checker.outputs["Color"], principled.inputs["Base Color"])
result, reports = pick(5)
assert result == {"FINISHED"}
assert reports[0][0] == {"WARNING"} and "not connected: Base Color is already linked" in reports[0][1], reports
assert principled.inputs["Base Color"].links[0].from_node == checker

# Someone else's node named "Pigmo Color" keeps its work under another name; picks add one node only.
obj, tree = fresh_object()
tree.nodes.remove(tree.nodes["Pigmo Color"])
foreign = tree.nodes.new("ShaderNodeMixRGB")
foreign.name = "Pigmo Color"
count = len(tree.nodes)
for index in (1, 2, 3):
    assert pick(index)[0] == {"FINISHED"}
assert len(tree.nodes) == count + 1, [n.name for n in tree.nodes]
assert tree.nodes["Pigmo Color"].bl_idname == "ShaderNodeRGB"
assert foreign.name != "Pigmo Color" and foreign.name in tree.nodes

# Grease pencil materials have no shader nodes.
pencil = bpy.data.objects.new("Pencil", bpy.data.grease_pencils.new("Pencil"))
bpy.context.collection.objects.link(pencil)
bpy.context.view_layer.objects.active = pencil
result, reports = pick()
assert result == {"CANCELLED"} and "grease pencil" in reports[0][1], reports
assert len(pencil.data.materials) == 0


good = pigmo.ColorBook(addon_under_test.SAMPLES_BOOK)[0]
valid = {
    "book": BOOK, "index": 0, "name": good.name, "category": good.category, "lab": list(good.lab),
    "srgb": list(good.srgb), "html": good.html, "linear_rgb": list(good.linear_rgb), "tags": list(good.tags),
    "reflectance": list(good.reflectance),
}
# What the "pigmo" property holds, what the panel must say of it, and whether the curve is drawn.
for stored, words, curve in (
    (valid, [good.name, good.html], True),
    (5, ["holds '5', not a pick"], False),
    ("a note", ["holds 'a note', not a pick"], False),
    ({}, ["(no name)", "damaged (name, category, lab, srgb, html, linear_rgb, tags, reflectance)"], False),
    ({**valid, "lab": [1, 2], "tags": "warm"}, [good.html, "damaged (lab, tags)"], True),
    ({**valid, "reflectance": [math.nan] * 36}, [good.name, "damaged (reflectance)"], False),
    ({**valid, "name": 7, "srgb": ["x", 1, 2]}, ["(no name)", "damaged (name, srgb)"], False),
):
    layout = addon_under_test.Recorder()
    panel.draw_pick(layout, bpy.context, stored)
    shown = " ".join(layout.texts)
    for word in words:
        assert word in shown, (stored, word, layout.texts)
    assert ("damaged" in shown or "not a pick" in shown) == (stored is not valid), layout.texts
    assert ("Reflectance by wavelength (nm)" in layout.texts) == curve, (stored, layout.texts)

# Stored through the material as a .blend keeps it, the panel reads the same.
obj.active_material["pigmo"] = {"name": "kept", "lab": [1, 2]}
layout = addon_under_test.Recorder()
panel.draw_pick(layout, bpy.context, picking.stored_pick(obj.active_material))
assert "kept" in layout.texts and any("damaged" in t for t in layout.texts), layout.texts
