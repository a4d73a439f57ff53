"""Renders with Cycles on the CPU a plane lit only by an emission shader driven by "Pigmo Color" and
checks the pixels against the picked color's sRGB: a centroid of the shipped book, and a gray that a
book gives as CIELAB only, which must render neutral."""

import shutil
import sys
import tempfile
from pathlib import Path

import bpy

sys.path.insert(0, str(Path(__file__).parent))
import addon_under_test  # noqa: E402

bpy.ops.wm.read_factory_settings(use_empty=True)
pigmo = addon_under_test.enable()
scene = bpy.context.scene
bpy.ops.mesh.primitive_plane_add(size=4)
plane = bpy.context.active_object

camera = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
camera.data.type = "ORTHO"
camera.data.ortho_scale = 2.0
camera.location = (0, 0, 5)
scene.collection.objects.link(camera)
scene.camera = camera
# No world light: the plane's emission is all there is.
scene.world = bpy.data.worlds.new("Black")
scene.world.color = (0, 0, 0)

scene.render.engine = "CYCLES"
scene.cycles.device = "CPU"
scene.cycles.samples = 4
scene.cycles.use_denoising = False
scene.render.resolution_x = scene.render.resolution_y = 16
scene.render.resolution_percentage = 100
scene.render.dither_intensity = 0.0
scene.view_settings.view_transform = "Standard"
scene.view_settings.look = "None"
scene.view_settings.exposure = 0.0
scene.view_settings.gamma = 1.0
scene.render.image_settings.file_format = "PNG"
scene.render.image_settings.color_depth = "8"

GRAY_BOOK = """<?xml version="1.0" encoding="UTF-8"?>
<CxF:CxF xmlns:CxF="http://colorexchangeformat.com/v2"><CxF:Palette PaletteName="Grays"><CxF:ColorSet>
<CxF:Color ColorName="Gray 50"><CxF:ColorSpaceCIELab><CxF:L>50</CxF:L><CxF:A>0</CxF:A><CxF:B>0</CxF:B>
</CxF:ColorSpaceCIELab></CxF:Color></CxF:ColorSet></CxF:Palette></CxF:CxF>
"""


def render(work: Path, book: Path, index: int) -> list[list[int]]:
    """The rendered pixels, 0..255, of the book's color picked into the plane's material."""
    assert bpy.ops.pigmo.pick_color(filepath=str(book), number=index + 1) == {"FINISHED"}
    tree = plane.active_material.node_tree
    emission = tree.nodes.get("Emission") or tree.nodes.new("ShaderNodeEmission")
    emission.inputs["Strength"].default_value = 1.0
    tree.links.new(tree.nodes["Pigmo Color"].outputs[0], emission.inputs["Color"])
    tree.links.new(emission.outputs[0], tree.nodes["Material Output"].inputs["Surface"])
    scene.render.filepath = str(work / "render.png")
    bpy.ops.render.render(write_still=True)
    image = bpy.data.images.load(str(work / "render.png"), check_existing=False)
    assert tuple(image.size) == (16, 16), tuple(image.size)
    pixels = list(image.pixels)
    bpy.data.images.remove(image)
    return [[round(value * 255) for value in pixels[i : i + 3]] for i in range(0, len(pixels), 4)]


work = Path(tempfile.mkdtemp(prefix="pigmo-render-"))
try:
    (work / "grays.cxf").write_text(GRAY_BOOK)
    index, color = addon_under_test.in_gamut_color(pigmo, addon_under_test.CENTROID_BOOK)
    gray = pigmo.ColorBook(work / "grays.cxf")[0]
    for book, index, color in ((addon_under_test.CENTROID_BOOK, index, color), (work / "grays.cxf", 0, gray)):
        pixels = render(work, book, index)
        for n, rendered in enumerate(pixels):
            assert all(abs(r - s) <= 2 for r, s in zip(rendered, color.srgb)), (n, rendered, color.srgb)
        print(f"rendered {color.name}: {pixels[0]} against sRGB {[round(v, 2) for v in color.srgb]}")
    assert all(r == g == b for r, g, b in pixels), pixels[0]
finally:
    shutil.rmtree(work)
