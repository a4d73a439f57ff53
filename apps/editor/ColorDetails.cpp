/*
 * Builds and fills the panel that shows the pick in detail. The constructor lays out the swatch,
 * labels, value grid, chart and comparison row once, then empties them with Show(nullptr). Show
 * stores the pick and rewrites every label; Compare stores the second color. Both end in
 * ShowDifference. The chart's draw function gets this object as its data and reads color_ at each
 * redraw, so the two stored pointers are the state that Show, Compare and drawing share.
 */
#include "apps/editor/ColorDetails.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "apps/editor/Dialogs.h"
#include "apps/editor/SwatchDrawing.h"
#include "pigmo/bp.h"

namespace {

// Reflectance bands of the books: 380 to 730 nm.
constexpr double kFirstBand = 380;
// The chart's x axis maps this range linearly, so 555 nm falls at its middle.
constexpr double kLastBand = 730;

// Formats the first three floats of values; floats promote to double, so the format takes %f-style
// conversions. snprintf cuts output longer than 159 characters.
std::string Triple(const char* format, const float* values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values[0], values[1], values[2]);
    return text;
}

// A label for one value: left aligned, selectable so the text can be copied, wrapping, and taking
// the row's spare width.
GtkWidget* ValueLabel() {
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_selectable(GTK_LABEL(label), TRUE);
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_widget_set_hexpand(label, TRUE);
    return label;
}

// The dim name goes in column 0 and the value widget in column 1 of the given row.
void AddRow(GtkGrid* grid, int row, const char* name, GtkWidget* value) {
    GtkWidget* label = gtk_label_new(name);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_widget_add_css_class(label, "dim-label");
    gtk_grid_attach(grid, label, 0, row, 1, 1);
    gtk_grid_attach(grid, value, 1, row, 1, 1);
}

// Every label goes through DisplayText, because names, categories and tags come from books and may
// hold bytes that are not UTF-8.
void ShowText(GtkWidget* label, const std::string& text) {
    gtk_label_set_text(GTK_LABEL(label), DisplayText(text).c_str());
}

// Text at x, y in the widget's font, anchored by the fractions ax, ay of its size.
void DrawText(GtkWidget* widget, cairo_t* cr, const char* text, double x, double y, double ax, double ay) {
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, text);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // The anchor shifts the layout by fractions of its size; for example, ax 1.0 and ay 0.5 put
    // the text's right edge at x and its vertical middle at y.
    cairo_move_to(cr, x - ax * width, y - ay * height);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

}  // namespace

// The widgets are created in the initializer list and packed top to bottom in the order below.
ColorDetails::ColorDetails(std::function<void()> copyHex)
    : copyHex_(std::move(copyHex)),
      box_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 8)),
      swatch_(gtk_drawing_area_new()),
      name_(gtk_label_new("")),
      category_(gtk_label_new("")),
      lab_(ValueLabel()),
      srgb_(ValueLabel()),
      hex_(ValueLabel()),
      copy_(gtk_button_new_from_icon_name("edit-copy-symbolic")),
      linear_(ValueLabel()),
      tags_(ValueLabel()),
      chart_(gtk_drawing_area_new()),
      otherSwatch_(gtk_drawing_area_new()),
      difference_(ValueLabel()) {
    gtk_widget_set_margin_start(box_, 12);
    gtk_widget_set_margin_end(box_, 12);
    gtk_widget_set_margin_top(box_, 12);
    gtk_widget_set_margin_bottom(box_, 12);
    gtk_widget_set_size_request(box_, 260, -1);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(swatch_), 112);
    // Both swatches draw with no data of their own; their color is given through SetSwatchColor.
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(swatch_), DrawSwatch, nullptr, nullptr);
    gtk_box_append(GTK_BOX(box_), swatch_);

    gtk_label_set_xalign(GTK_LABEL(name_), 0.0f);
    gtk_label_set_wrap(GTK_LABEL(name_), TRUE);
    gtk_label_set_selectable(GTK_LABEL(name_), TRUE);
    gtk_widget_add_css_class(name_, "title-2");
    gtk_box_append(GTK_BOX(box_), name_);
    gtk_label_set_xalign(GTK_LABEL(category_), 0.0f);
    gtk_label_set_wrap(GTK_LABEL(category_), TRUE);
    gtk_widget_add_css_class(category_, "dim-label");
    gtk_box_append(GTK_BOX(box_), category_);

    GtkWidget* values = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(values), 12);
    gtk_grid_set_row_spacing(GTK_GRID(values), 4);
    AddRow(GTK_GRID(values), 0, "L*a*b*", lab_);
    AddRow(GTK_GRID(values), 1, "sRGB", srgb_);
    GtkWidget* hexRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_hexpand(hex_, FALSE);
    gtk_box_append(GTK_BOX(hexRow), hex_);
    gtk_widget_set_tooltip_text(copy_, "Copy the code (Ctrl+C)");
    gtk_widget_add_css_class(copy_, "flat");
    // The unary plus turns the capture-less lambda into the plain function pointer that G_CALLBACK
    // needs. The swapped connection passes this as the lambda's only argument, so the click runs
    // whatever copyHex the owner supplied.
    g_signal_connect_swapped(copy_, "clicked", G_CALLBACK(+[](ColorDetails* self) { self->copyHex_(); }), this);
    gtk_box_append(GTK_BOX(hexRow), copy_);
    AddRow(GTK_GRID(values), 2, "Hex", hexRow);
    AddRow(GTK_GRID(values), 3, "Linear RGB", linear_);
    AddRow(GTK_GRID(values), 4, "Tags", tags_);
    gtk_box_append(GTK_BOX(box_), values);

    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(chart_), 190);
    // This object is the chart's data, so it must outlive the drawing area's redraws.
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(chart_), DrawChart, this, nullptr);
    gtk_box_append(GTK_BOX(box_), chart_);

    GtkWidget* compare = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(otherSwatch_), 40);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(otherSwatch_), 28);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(otherSwatch_), DrawSwatch, nullptr, nullptr);
    gtk_widget_set_valign(otherSwatch_, GTK_ALIGN_CENTER);
    gtk_box_append(GTK_BOX(compare), otherSwatch_);
    gtk_box_append(GTK_BOX(compare), difference_);
    gtk_box_append(GTK_BOX(box_), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
    gtk_box_append(GTK_BOX(box_), compare);
    // Starts in the state with no pick, so every label has its hint or "-" before the first Show.
    Show(nullptr);
}

void ColorDetails::Show(const Pigmo::IColorInformation* color) {
    // Stored first, because Hex, DrawChart and ShowDifference all read color_ instead of the
    // argument.
    color_ = color;
    SetSwatchColor(swatch_, color);
    // Copying is offered only while a color is picked.
    gtk_widget_set_sensitive(copy_, color != nullptr);
    if (color == nullptr) {
        ShowText(name_, "No color picked");
        ShowText(category_, "Enter or a double click on a swatch picks it");
        for (GtkWidget* label : {lab_, srgb_, hex_, linear_, tags_}) ShowText(label, "-");
    } else {
        ShowText(name_, color->GetName());
        ShowText(category_, color->GetCategory());
        ShowText(lab_, Triple("%.1f, %.1f, %.1f", color->GetLab()));
        ShowText(srgb_, Triple("%.0f, %.0f, %.0f", color->GetSRGB()));
        ShowText(hex_, Hex());
        ShowText(linear_, Triple("%.4f, %.4f, %.4f", color->GetLinearRGB()));
        std::string tags;
        // Tags are joined with ", ": tags "warm" and "matte" show as "warm, matte", and no tags
        // show as "none".
        for (int i = 0; i < color->GetTagCount(); ++i)
            tags += (i == 0 ? "" : ", ") + std::string(color->GetTag(static_cast<unsigned int>(i)));
        ShowText(tags_, tags.empty() ? "none" : tags);
    }
    // The chart is redrawn at GTK's next frame and reads color_ then.
    gtk_widget_queue_draw(chart_);
    ShowDifference();
}

// Only the second color changes; the pick's labels stay as they are.
void ColorDetails::Compare(const Pigmo::IColorInformation* other) {
    other_ = other;
    ShowDifference();
}

std::string ColorDetails::Hex() const {
    if (color_ == nullptr) return {};
    const float* srgb = color_->GetSRGB();
    // BPGetHtmlColorCode takes doubles, so the float sRGB values are widened first. The 8-byte
    // buffer fits the seven characters of "#RRGGBB" and the terminator.
    const double values[3] = {srgb[0], srgb[1], srgb[2]};
    char code[8] = "";
    BPGetHtmlColorCode(values, code, sizeof code);
    return code;
}

void ColorDetails::ShowDifference() {
    // Set before the check, so the small swatch is also cleared when other_ is null.
    SetSwatchColor(otherSwatch_, other_);
    if (color_ == nullptr || other_ == nullptr) {
        ShowText(difference_, "Select or point at another swatch to compare it with the pick");
        return;
    }
    const float* a = color_->GetLab();
    const float* b = other_->GetLab();
    const double lab1[3] = {a[0], a[1], a[2]}, lab2[3] = {b[0], b[1], b[2]};
    char text[64];
    // The difference is taken between the two L*a*b* triples with unit weights and shown to two
    // decimals.
    std::snprintf(text, sizeof text, "%.2f", BPCalculateDeltaE2000(lab1, lab2, 1, 1, 1));
    ShowText(difference_, "\u0394E00 " + std::string(text) + " from the pick to " + other_->GetName());
}

void ColorDetails::DrawChart(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer data) {
    const auto* self = static_cast<const ColorDetails*>(data);
    GtkWidget* widget = GTK_WIDGET(area);
    GdkRGBA ink;
    gtk_style_context_get_color(gtk_widget_get_style_context(widget), &ink);
    // Measures "0.75", the widest reflectance label, and the line height of the widget's font; the
    // margins are derived from these.
    PangoLayout* probe = gtk_widget_create_pango_layout(widget, "0.75");
    int labelWidth = 0, lineHeight = 0;
    pango_layout_get_pixel_size(probe, &labelWidth, &lineHeight);
    g_object_unref(probe);

    // The plot leaves room for the reflectance labels and title at the left, the wavelengths below.
    const double left = labelWidth + lineHeight + 10, right = width - 8.0;
    // For example, with labelWidth 28, lineHeight 17 and height 190, left is 55, top 10.5 and
    // bottom 148. A plot narrower or shorter than 20 pixels is not drawn at all.
    const double top = lineHeight / 2.0 + 2, bottom = height - 2.0 * lineHeight - 8;
    if (right - left < 20 || bottom - top < 20) return;
    const auto X = [&](double nm) { return left + (right - left) * (nm - kFirstBand) / (kLastBand - kFirstBand); };
    // Reflectance 0 maps to the bottom edge and 1 to the top edge; values above 1 go higher.
    const auto Y = [&](double r) { return bottom - (bottom - top) * r; };

    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, 0.15);
    for (int i = 0; i <= 4; ++i) {
        // Rounding and adding 0.5 puts each one-pixel line on pixel centers, so it stays sharp.
        // Five lines are drawn, at 0, 0.25, 0.5, 0.75 and 1.
        cairo_move_to(cr, left, std::round(Y(i / 4.0)) + 0.5);
        cairo_line_to(cr, right, std::round(Y(i / 4.0)) + 0.5);
    }
    // Vertical lines at 400, 500, 600 and 700 nm; 800 lies past the last band.
    for (double nm = 400; nm <= kLastBand; nm += 100) {
        cairo_move_to(cr, std::round(X(nm)) + 0.5, top);
        cairo_line_to(cr, std::round(X(nm)) + 0.5, bottom);
    }
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, 0.6);
    cairo_rectangle(cr, left + 0.5, top + 0.5, right - left - 1, bottom - top);
    cairo_stroke(cr);

    cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, 0.8);
    for (int i = 0; i <= 4; ++i) {
        char label[16];
        // %g prints the ticks as "0", "0.25", "0.5", "0.75" and "1".
        std::snprintf(label, sizeof label, "%g", i / 4.0);
        DrawText(widget, cr, label, left - 4, Y(i / 4.0), 1.0, 0.5);
    }
    for (double nm = 400; nm <= kLastBand; nm += 100) {
        const std::string label = std::to_string(static_cast<int>(nm));
        DrawText(widget, cr, label.c_str(), X(nm), bottom + 2, 0.5, 0.0);
    }
    DrawText(widget, cr, "wavelength (nm)", (left + right) / 2, height - 2.0, 0.5, 1.0);
    cairo_save(cr);
    // The axis title is drawn after moving the origin to the plot's vertical middle and turning it
    // a quarter turn anticlockwise. The save and restore undo this for the curve.
    cairo_translate(cr, 0, (top + bottom) / 2);
    cairo_rotate(cr, -M_PI / 2);
    DrawText(widget, cr, "reflectance", 0, 0, 0.5, 0.0);
    cairo_restore(cr);

    const Pigmo::IColorInformation* color = self->color_;
    const float* curve = color == nullptr ? nullptr : color->GetSpectralReflectance();
    const int count = color == nullptr ? 0 : color->GetSpectralReflectanceCount();
    // With no pick the plot stays empty; a pick without measured values says so.
    if (curve == nullptr || count < 1) {
        DrawText(widget, cr, color == nullptr ? "" : "no measured reflectance", (left + right) / 2,
                 (top + bottom) / 2, 0.5, 0.5);
        return;
    }
    // The bands spread evenly over the range; a curve of one value is a point at its start.
    cairo_save(cr);
    // The clip reaches 4 pixels beyond the plot vertically, so the 2-pixel line at 0 or 1 is not
    // cut, while values far outside the range are. The clip also clears the path, so the first
    // line_to below starts the curve as a move would.
    cairo_rectangle(cr, left, top - 4, right - left, bottom - top + 8);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, 0.9);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int k = 0; k < count; ++k) {
        // For example, with 36 values, k = 1 lies at 380 + 350 / 35 = 390 nm.
        const double nm = count == 1 ? kFirstBand : kFirstBand + (kLastBand - kFirstBand) * k / (count - 1);
        // A value that is not finite is drawn as 0, which keeps the path usable.
        const double r = std::isfinite(curve[k]) ? curve[k] : 0.0;
        cairo_line_to(cr, X(nm), Y(r));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}
