"""Picking a book color into the active material: a "Pigmo Color" RGB node and the stored fields."""

import os

import bpy
import mathutils

from . import books, library

NODE_NAME = "Pigmo Color"
PROPERTY = "pigmo"


# Objects whose materials have no shader nodes for the color to go into.
_NO_SHADER_NODES = {"GPENCIL", "GREASEPENCIL"}


def stored_pick(material: bpy.types.Material | None):
    """What the material's "pigmo" property holds, as saved in the .blend: the fields of a pick as a
    dict, or whatever else a damaged file or a script left there; None without the property."""
    if material is None or PROPERTY not in material:
        return None
    value = material[PROPERTY]
    return value.to_dict() if hasattr(value, "to_dict") else value


def _material_of(obj: bpy.types.Object) -> bpy.types.Material:
    """The object's active material, made and assigned when it has none."""
    if obj.active_material is not None:
        return obj.active_material
    material = bpy.data.materials.new("Pigmo Color Map")
    material.use_nodes = True
    if len(obj.material_slots) == 0:
        obj.data.materials.append(material)
    else:
        obj.active_material = material
    return material


def _principled(material: bpy.types.Material) -> bpy.types.ShaderNodeBsdfPrincipled | None:
    return next((n for n in material.node_tree.nodes if n.bl_idname == "ShaderNodeBsdfPrincipled"), None)


def _color_node(material: bpy.types.Material) -> bpy.types.ShaderNodeRGB:
    if not material.use_nodes:
        material.use_nodes = True
    nodes = material.node_tree.nodes
    node = nodes.get(NODE_NAME)
    if node is not None and node.bl_idname != "ShaderNodeRGB":
        # Someone else's node of that name is kept under another name, so picks do not pile up nodes.
        node.name = f"{NODE_NAME} ({node.bl_label})"
        node = None
    if node is None:
        node = nodes.new("ShaderNodeRGB")
        node.name = node.label = NODE_NAME
        principled = _principled(material)
        if principled is not None:
            node.location = (principled.location.x - 250, principled.location.y)
    return node


def apply_pick(material: bpy.types.Material, path: str, index: int, color) -> str:
    """Sets the "Pigmo Color" node and the stored fields; returns "" when the node feeds Base Color,
    else why it does not."""
    node = _color_node(material)
    # The record's linear RGB is linear sRGB, that is linear Rec. 709; the RGB node takes the scene's
    # working space, which is Rec. 709 unless the scene says otherwise.
    scene_linear = mathutils.Color(color.linear_rgb).from_rec709_linear_to_scene_linear()
    node.outputs[0].default_value = (*scene_linear, 1.0)
    principled = _principled(material)
    base = principled.inputs["Base Color"] if principled is not None else None
    if base is not None and not base.is_linked:
        material.node_tree.links.new(node.outputs[0], base)
    material[PROPERTY] = {
        "book": path,
        "index": index,
        "name": color.name,
        "category": color.category,
        "lab": list(color.lab),
        "srgb": list(color.srgb),
        "html": color.html,
        "linear_rgb": list(color.linear_rgb),
        "tags": list(color.tags),
        "reflectance": list(color.reflectance),
    }
    if base is None:
        return "the material has no Principled BSDF"
    return "" if base.links[0].from_node == node else "Base Color is already linked to another node"


class PIGMO_OT_pick_color(bpy.types.Operator):
    """Set the active material's "Pigmo Color" node to this color of the book"""

    bl_idname = "pigmo.pick_color"
    bl_label = "Pick Pigmo Color"
    bl_options = {"REGISTER", "UNDO"}

    filepath: books.book_property()
    # As pigmo book lists it. soft_min only: a number below 1 must reach execute to be refused, not be clamped.
    number: bpy.props.IntProperty(name="Color", soft_min=1, description="Color of the book, numbered from 1")

    @classmethod
    def description(cls, context: bpy.types.Context, properties) -> str:
        """The color's full name and values."""
        number = properties.number
        book, _ = books.open_book(properties.filepath) if library.pigmo() else (None, "")
        if book is None or not 1 <= number <= len(book.colors):
            return f"Pick color {number} of the book into the active material"
        color = book.colors[number - 1]
        lab = ", ".join(f"{v:.1f}" for v in color.lab)
        tags = f"\nTags: {', '.join(color.tags)}" if color.tags else ""
        return (f"{color.name}\nNo. {number} of {len(book.colors)} in {book.name}\n"
                f"{color.category or 'No category'} · L*a*b* {lab} · {color.html}{tags}\n"
                "Click to pick it into the active material")

    def draw(self, context: bpy.types.Context) -> None:
        self.layout.label(text=f"No. {self.number} of {os.path.basename(self.filepath)}")

    def execute(self, context: bpy.types.Context) -> set[str]:
        pigmo = library.required(self)
        if pigmo is None:
            return {"CANCELLED"}
        obj = context.active_object
        if obj is None or obj.data is None or not hasattr(obj.data, "materials"):
            self.report({"ERROR"}, "Pigmo: select an object that can take a material")
            return {"CANCELLED"}
        if obj.type in _NO_SHADER_NODES:
            self.report({"ERROR"}, "Pigmo: grease pencil materials have no shader nodes; select a mesh or curve")
            return {"CANCELLED"}
        path = bpy.path.abspath(self.filepath)
        if self.number < 1:
            self.report({"ERROR"}, f"{path}: there is no color {self.number}; colors are numbered from 1")
            return {"CANCELLED"}
        # The book is read before anything changes, so a failure leaves the material as it was.
        try:
            book = pigmo.ColorBook(path)
            color = book[self.number - 1]
        except pigmo.ColorBookError as error:
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}
        except IndexError:
            self.report({"ERROR"}, f"{path}: there is no color {self.number}; the book holds {len(book)}")
            return {"CANCELLED"}
        unconnected = apply_pick(_material_of(obj), self.filepath, self.number - 1, color)
        if unconnected:
            self.report(
                {"WARNING"},
                f'Picked {color.name} ({color.html}) into the "{NODE_NAME}" node, not connected: {unconnected}',
            )
        else:
            self.report({"INFO"}, f"Picked {color.name} ({color.html})")
        return {"FINISHED"}
