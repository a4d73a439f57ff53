// The question whether to save a changed scene before the editor's window closes.
#pragma once

#include <string>

// GLib defines TRUE and FALSE as macros; the host's headers, which declare them, come first.
#include <gtk/gtk.h>

enum class CloseChoice { Save, Discard, Cancel };

// Asks, modal over parent, whether to save the changes to the scene called name before the window
// closes: Save (the default), Discard or Cancel; closing the question itself is Cancel. Returns once
// answered.
CloseChoice AskBeforeClosing(GtkWindow* parent, const std::string& name);
