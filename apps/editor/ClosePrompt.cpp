/*
 * Asks the save-before-closing question and holds the caller until it is answered. The dialog is
 * shown and a nested main loop runs; the response handler records the answer, destroys the dialog
 * and ends the loop, and the recorded response is then mapped to a CloseChoice.
 */
#include "apps/editor/ClosePrompt.h"

namespace {

// Shared between AskBeforeClosing and the response handler; the response stays Cancel until the
// handler writes it.
struct Answer {
    GMainLoop* loop;
    int response = GTK_RESPONSE_CANCEL;
};

// The dialog is destroyed here, before the loop ends, so the caller never has to release it.
void Responded(GtkDialog* dialog, int response, gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    answer->response = response;
    gtk_window_destroy(GTK_WINDOW(dialog));
    g_main_loop_quit(answer->loop);
}

}  // namespace

CloseChoice AskBeforeClosing(GtkWindow* parent, const std::string& name) {
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "Save the changes to %s before closing?", name.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog),
                                             "Without saving, the changes since the last save are lost.");
    gtk_window_set_title(GTK_WINDOW(dialog), "Unsaved changes - pigmo-editor");
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_Discard",
                           GTK_RESPONSE_REJECT, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // The handler gets the address of answer on this frame, and the loop below runs until the
    // handler has written to it.
    Answer answer{g_main_loop_new(nullptr, FALSE)};
    g_signal_connect(dialog, "response", G_CALLBACK(Responded), &answer);
    gtk_window_present(GTK_WINDOW(dialog));
    g_main_loop_run(answer.loop);
    g_main_loop_unref(answer.loop);
    switch (answer.response) {
        case GTK_RESPONSE_ACCEPT:
            return CloseChoice::Save;
        case GTK_RESPONSE_REJECT:
            return CloseChoice::Discard;
        // Any other response, such as the one GTK sends when the question's own window is closed,
        // counts as Cancel.
        default:
            return CloseChoice::Cancel;
    }
}
