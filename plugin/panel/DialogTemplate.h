// The plug-in's dialog template resources, found by id.
#pragma once

#include "platform/ui/Window.h"

namespace Pigmo {

// The dialog template resource with that id, or null when the library has none.
const DialogTemplate* FindResourceDialog(int id);

}  // namespace Pigmo
