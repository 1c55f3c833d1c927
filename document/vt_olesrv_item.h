// The item a document hands a container that embeds it: the whole diagram,
// drawn as its page grid into the container's metafile, with the extent the
// container set (or 5 by 3 inches when it set none). There is no OLE system
// here to embed a document into another program, so nothing makes one but
// the code that draws a document for a container; activation in place and
// the Notes data exchange are not built.
#pragma once
#include "platform/win_types.h"

class DeviceContext;
class VANTO_DOC;

class VT_OLESRV_ITEM {
public:
    static constexpr int DVASPECT_CONTENT = 1;
    static constexpr SIZE DEFAULT_EXTENT{12700, 7620}; // HIMETRIC: 5 by 3 inches

    explicit VT_OLESRV_ITEM(VANTO_DOC &document) : document(document) {}

    // The page grid's whole area as window and viewport, from 0, 0; size
    // gets the content extent. The diagram is drawn as into a Windows
    // metafile. Always true.
    bool OnDraw(DeviceContext &dc, SIZE &size);
    // The content aspect's extent: the one set, or DEFAULT_EXTENT when it
    // is at most 10 by 10. False for another aspect (no answer here).
    bool OnGetExtent(int aspect, SIZE &size) const;
    bool OnSetExtent(int aspect, SIZE size);
    // The shown flag is set when the container shows the item, reset when
    // the document is deactivated.
    void OnShow() { shown = true; }

    SIZE sizeExtent{};
    bool shown = false;

private:
    VANTO_DOC &document;
};
