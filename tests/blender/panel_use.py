"""What a person does with the panel: picks by clicking a swatch, searches, chooses a palette or types
a book, makes a Blender palette of the book, copies a hex code; and what the panel says when the
scene's view transform or the library is not what the swatches assume."""

import sys
import tempfile
import types
from pathlib import Path

import bpy

sys.path.insert(0, str(Path(__file__).parent))
import addon_under_test  # noqa: E402

pigmo = addon_under_test.enable()
from pigmo_colormap import books, notes, palette, panel, picking, swatches  # noqa: E402

SAMPLES = str(addon_under_test.SAMPLES_BOOK)
Recorder = addon_under_test.Recorder
wm = bpy.context.window_manager
scene = bpy.context.scene


def close(a, b, tolerance=1e-5):
    return len(a) == len(b) and all(abs(x - y) <= tolerance for x, y in zip(a, b))


# A swatch is a button of the pick operator for its own color; clicking it picks that color, and its
# tooltip names the color in full with its values, numbered from 1 as `pigmo book` numbers it.
scene.pigmo_book = SAMPLES
bpy.context.view_layer.objects.active = bpy.data.objects["Cube"]
book = pigmo.ColorBook(SAMPLES)
# Background Blender makes no icons (their ids are 0), so the swatch asked for is recorded instead.
asked, real_swatch = [], swatches.icons.swatch
swatches.icons.swatch = lambda srgb: asked.append(tuple(srgb)) or len(asked)
for index in (0, 7, 14):
    cell = Recorder()
    swatches.PIGMO_UL_swatches.draw_item(None, bpy.context, cell, wm, None, 0, wm, "", index=index)
    [(_, idname, options, button)] = cell.operators("pigmo.pick_color")
    assert options["text"] == "" and options["icon_value"] == len(asked), options
    assert asked[-1] == book[index].srgb
    assert (button.filepath, button.number) == (SAMPLES, index + 1)
    tip = picking.PIGMO_OT_pick_color.description(bpy.context, button)
    color = book[index]
    for words in (color.name, f"No. {index + 1} of 15", color.html, color.tags[-1]):
        assert words in tip, (words, tip)
    assert bpy.ops.pigmo.pick_color(filepath=button.filepath, number=button.number) == {"FINISHED"}
    stored = bpy.data.objects["Cube"].active_material["pigmo"]
    assert (stored["name"], stored["index"]) == (color.name, index)
    # The grid marks the pick.
    assert wm.pigmo_swatch_picked == index
swatches.icons.swatch = real_swatch

# The search keeps the colors with every word in the name, category or tags, case aside.
swatches.fill(len(book))
shown_flag = 1 << 30
lister = type("Lister", (), {"bitflag_filter_item": shown_flag})()
for query, names in (
    ("", {c.name for c in book}),
    ("tcs08", {"TCS08"}),
    ("special STRONG", {"TCS09", "TCS10", "TCS11", "TCS12"}),
    ("light green", {"TCS05"}),
    ("skin", {"TCS15"}),
    ("violet purple", set()),
):
    wm.pigmo_search = query
    flags, order = swatches.PIGMO_UL_swatches.filter_items(lister, bpy.context, wm, "pigmo_swatches")
    assert order == [] and len(flags) == len(book), (query, flags)
    assert {book[i].name for i, flag in enumerate(flags) if flag == shown_flag} == names, query
    drawn = Recorder()
    swatches.draw(drawn, bpy.context, books.open_book(SAMPLES)[0])
    assert (f"{len(names)} of 15" if query else "15 colors") in drawn.texts, (query, drawn.texts)
    assert any("matches" in text for text in drawn.texts) == (not names), drawn.texts
wm.pigmo_search = ""

# The palette menu follows the Book field, however the path is written; choosing a palette fills it.
found = books.palettes()
assert found, "no palettes found"
for typed, expected in ((found[0].path, "0"), (str(Path(found[0].path).parent / "." / Path(found[0].path).name), "0"),
                        (SAMPLES, "NONE"), ("", "NONE")):
    scene.pigmo_book = typed
    assert scene.pigmo_palette == expected, (typed, scene.pigmo_palette)
scene.pigmo_palette = str(len(found) - 1)
assert scene.pigmo_book == found[-1].path

# "Add book to Blender palettes": the book's sRGB as Blender's palettes hold it; kept in the .blend;
# adding the book again refreshes its palette and leaves a person's own palette of that name alone.
own = bpy.data.palettes.new(book.name)
own.colors.new()
for _ in range(2):
    assert bpy.ops.pigmo.add_palette(filepath=SAMPLES) == {"FINISHED"}
made = [p for p in bpy.data.palettes if p.get(palette.SOURCE) == SAMPLES]
assert len(made) == 1 and made[0].use_fake_user, [p.name for p in bpy.data.palettes]
assert len(made[0].colors) == len(book) and len(own.colors) == 1
for swatch, color in zip(made[0].colors, book):
    assert close(swatch.color, [v / 255 for v in color.srgb]), (swatch.color[:], color.srgb)
with tempfile.TemporaryDirectory(prefix="pigmo-panel-") as work:
    damaged = Path(work) / "damaged.cxf"
    damaged.write_text("<CxF")
    before = len(bpy.data.palettes)
    try:
        bpy.ops.pigmo.add_palette(filepath=str(damaged))
    except RuntimeError as error:
        assert str(damaged) in str(error), error
    else:
        raise AssertionError("a damaged book made a palette")
    assert len(bpy.data.palettes) == before
    name = made[0].name
    bpy.ops.wm.save_as_mainfile(filepath=str(Path(work) / "palette.blend"))
    bpy.ops.wm.open_mainfile(filepath=str(Path(work) / "palette.blend"))
    assert len(bpy.data.palettes[name].colors) == len(book)

# The copy button puts the hex code on the clipboard (background Blender has none, so a stand-in).
copier = types.SimpleNamespace(text="#C087AF", reports=[], report=lambda kinds, text: copier.reports.append(text))
context = types.SimpleNamespace(window_manager=types.SimpleNamespace(clipboard=""))
assert panel.PIGMO_OT_copy_hex.execute(copier, context) == {"FINISHED"}
assert context.window_manager.clipboard == "#C087AF" and copier.reports == ["Copied #C087AF"]

# The chart's axes are labelled, up to the curve's maximum where it passes 1.
for curve, top in (([0.2] * 36, "1"), ([0.1] * 35 + [1.25], "1.25")):
    drawn = Recorder()
    panel.draw_chart(drawn, curve, (10, 20, 30))
    assert drawn.texts[0] == "Reflectance by wavelength (nm)", drawn.texts
    for label in (top, "0", "380", "730"):
        assert label in drawn.texts, (label, drawn.texts)

# One note under any view transform but Standard, since swatches are drawn as Standard shows them.
for transform, noted in (("Filmic", True), ("Standard", False), ("Raw", True)):
    bpy.context.scene.view_settings.view_transform = transform
    drawn = Recorder()
    panel.draw_view_note(drawn, bpy.context)
    assert (f"not {transform}" in " ".join(drawn.texts)) == noted, (transform, drawn.texts)

# Messages are wrapped to the panel: no line wider than the room, words kept whole and in order.
text = ("Install Pigmo (the .deb or cmake --install), then this add-on's zip from share/pigmo/blender in "
        "Pigmo's folder; or choose the library in the preferences.")
for width in (120, 200, 400):
    lines = notes.wrap(bpy.context, text, width)
    assert " ".join(lines) == text
    assert all(notes.text_width(bpy.context, line) <= width or " " not in line for line in lines), (width, lines)
assert len(notes.wrap(bpy.context, text, 120)) > len(notes.wrap(bpy.context, text, 400))
drawn = Recorder()
panel.draw_missing_library(drawn, bpy.context)
[(_, _, _, shown)] = drawn.operators("preferences.addon_show")
assert shown.module == "pigmo_colormap"

