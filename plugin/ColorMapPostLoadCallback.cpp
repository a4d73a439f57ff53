#include "plugin/ColorMapPostLoadCallback.h"

#include "plugin/Map.h"

namespace Pigmo::ColorMap {

void ColorMapPostLoadCallback::proc(ILoad*) {
    // The picked color itself came with the scene; only the book is read again.
    const bool bookWhole =
        map_->GetParamBlock(0)->GetStr(colorBookFilePath) == nullptr || map_->ReloadColorBook();
    map_->CheckLoadedPick(bookWhole);
    delete this;
}

}  // namespace Pigmo::ColorMap
