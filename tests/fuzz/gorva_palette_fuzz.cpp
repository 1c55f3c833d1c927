// The shape editor's palette document: the input is opened as a palette
// file, as the editor opens one. Its thumbnails are laid out and drawn,
// each palette is shown, every shape is hit-tested at points over its
// frame as the editing window does on a click, every shape is picked,
// copied and pasted, and the document is saved and opened again.
#include "fuzz_support.h"
#include "shapeeditor/app/vanto_doc.h"
#include "platform/ui/message_box.h"
#include "shapes/shape.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int MAX_SHAPES_TESTED = 16;

void HitTestShapes(SHAPE_LIST &shapes)
{
    const int count = std::min(shapes.GetArrayCount(), MAX_SHAPES_TESTED);
    for (int n = 0; n < count; ++n) {
        SHAPE *shape = shapes.GetAt(n);
        if (!shape)
            continue;
        for (LONG y = -50; y <= 1050; y += 100)
            for (LONG x = -50; x <= 1050; x += 100)
                (void)shape->HitTest(POINT{x, y});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = kvfuzz::WriteFile("input.shp", data, size);
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    {
        VANTO_DOC document;
        if (document.OnOpenDocument(path.c_str())) {
            document.LayoutThumbnails();
            kvfuzz::Canvas canvas;
            document.thumbnails.DrawAll(canvas.DC(), document.GetShapeList());
            for (int p = -1; p < std::min(document.PaletteCount(), 8); ++p)
                document.ShowPalette(p);
            HitTestShapes(document.GetShapeList());
            document.SelectAllThumbnails();
            document.CopySelection();
            document.PasteShapes();
            const std::string saved = kvfuzz::PrivateFolder() + "/saved.shp";
            if (document.OnSaveDocument(saved.c_str())) {
                VANTO_DOC again;
                if (!again.OnOpenDocument(saved.c_str())) {
                    std::fprintf(stderr, "a palette the editor wrote does not open again\n");
                    std::abort();
                }
            }
        }
    }
    SetMessageBoxScript({});
    return 0;
}
