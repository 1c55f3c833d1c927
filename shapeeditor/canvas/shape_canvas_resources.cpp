/*
 * A function-local static registers the canvas window's resource block once, on the first call
 * only.
 */
#include "shape_canvas_resources.h"
#include "platform/ui/resources.h"

extern const ResourceBlob kvResourceBlob_canvas_window;

void RegisterShapeCanvasResources()
{
    static const bool registered = [] {
        RegisterResourceModule(kvResourceBlob_canvas_window);
        return true;
    }();
    (void)registered;
}
