// The document's metafile copier: it renders the diagram into Windows and
// enhanced metafiles (Copy Diagram as Metafile, Save As .WMF and .EMF, the
// template preview, the pictures of the exports) and reads picture files
// for Insert Picture. What it renders is chosen by the render mode: one
// page of the page grid (0), the whole diagram (1) or a rectangle (2); the
// mode keeps its last value between uses.
//
// Sources: metafile_exporter.cpp (rendering and saving),
// metafile_exporter_load.cpp (reading picture files).
#pragma once
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/win_metafile.h"
#include "platform/win_types.h"
#include <string>

class DeviceContext;
class DIAGRAM_CLIPBOARD;
class DIAGRAM_MODEL;

class METAFILE_EXPORTER {
public:
    enum RENDER_MODE { RENDER_PAGE = 0, RENDER_DIAGRAM = 1, RENDER_RECT = 2 };
    enum PICTURE_KIND { PICTURE_WMF = 0, PICTURE_EMF = 1, PICTURE_NONE = 2 };
    static constexpr int MARGIN = 15;        // around the whole diagram
    static constexpr WORD SCREEN_INCH = 96;  // units per inch of a placeable file
    static constexpr WORD HTML_INCH = 1440;  // the same while an HTML export runs

    explicit METAFILE_EXPORTER(DIAGRAM_MODEL &model) : model(model) {}

    // Page flag 0: the whole diagram in one file; 1: one file per page,
    // "<base>_page<n><extension>", numbered across, then down. Other flags
    // write nothing. False when a file could not be written (the other
    // pages are still written).
    bool SaveWmf(const std::string &path, int pageFlag);
    bool SaveEmf(const std::string &path, int pageFlag);
    // The current render area as a metafile; the caller deletes it.
    HMETAFILE MakeWmf();
    HENHMETAFILE MakeEmf();
    // The selected boxes (with half the least box distance around them)
    // when a box is current, else the selected deployment tables; null when
    // nothing is selected.
    HENHMETAFILE MakeSelectionEmf(bool boxCurrent);
    // The placeable header and the metafile's bits, written beside the old
    // file and put in its place when complete. 0 on success, 1 on failure.
    int WritePlaceableWmf(HMETAFILE metafile, const std::string &path, const RECT &bounds);
    // Window origin, extent and clip for the render mode.
    void PrepareDC(DeviceContext &dc);
    // The page border's pen and the diagram's background under the
    // diagram, in modes 0 and 1.
    void DrawPageBackground(DeviceContext &dc);
    // An enhanced metafile of an .EMF, a standard or placeable .WMF, or an
    // image file (.BMP, .PNG, .JPG); none, after a message, when the file
    // cannot be read. The picture kind and the inch value tell what it was.
    HENHMETAFILE LoadPicture(const std::string &path);
    // The whole diagram as an enhanced metafile on the system clipboard
    // (which also offers it as PNG), the holder of Cut, Copy and Paste
    // emptied; false after a beep or a message.
    bool CopyToClipboard(DIAGRAM_CLIPBOARD *holder);
    // The whole diagram's area: the bounding rectangle of the visible items
    // with MARGIN around it.
    RECT DiagramArea();
    // The diagram drawn as the canvas draws it for a metafile; prepare sets
    // the context's window for the render mode first (PrepareDC).
    void DrawDiagram(DeviceContext &dc, bool prepare = true);
    // The size an inserted picture takes on the canvas.
    SIZE PictureSize(HENHMETAFILE picture) const;

    // The file name of page n (from 1) of a paged export.
    static std::string PagePath(const std::string &path, int n);

    int renderMode = RENDER_DIAGRAM;
    POINT origin{};  // top-left of the area in modes 0 and 2, canvas units
    RECT area{};     // the rectangle of mode 2
    int pictureKind = PICTURE_NONE; // of the last picture read; the metafile kind during an export
    int inchValue = SCREEN_INCH;    // units per inch of the last placeable file read
    // Set while an HTML export runs: placeable files carry HTML_INCH.
    static bool htmlExportRunning;

    // The string's text (the fallback when the resources lack it), with
    // the path in place of its "%s", in a message box.
    static void Say(UINT id, const char *fallback, const std::string &path);

private:
    bool SavePages(const std::string &path, bool enhanced);
    bool SaveOne(const std::string &path, bool enhanced, const RECT *pageBounds);
    HENHMETAFILE LoadWindowsMetafile(const std::string &path);
    HENHMETAFILE LoadPlaceable(const std::string &path);

    DIAGRAM_MODEL &model;
};
