#include "dialog_template.h"
#include "resource_reader.h"
#include "resources.h"

bool LoadDialogTemplate(UINT id, DialogTemplate &dialog)
{
    const auto bytes = FindResourceData(RT_DIALOG, id);
    if (bytes.empty())
        return false;
    ResourceReader in(bytes);
    DialogTemplate t;
    t.style = in.U32();
    t.exStyle = in.U32();
    t.x = in.I16();
    t.y = in.I16();
    t.cx = in.I16();
    t.cy = in.I16();
    t.helpId = in.U32();
    t.caption = in.Text();
    t.menuId = in.U16();
    t.className = in.Text();
    t.pointSize = in.U16();
    t.weight = in.U16();
    t.italic = in.U8();
    t.charset = in.U8();
    t.face = in.Text();
    const uint16_t count = in.U16();
    // Each control takes at least 30 bytes (its fixed fields, two empty
    // texts and the image id), so a damaged count cannot make us allocate much.
    if (!in.ok || count > in.Remaining() / 30)
        return false;
    t.items.resize(count);
    for (auto &item : t.items) {
        item.style = in.U32();
        item.exStyle = in.U32();
        item.helpId = in.U32();
        item.x = in.I16();
        item.y = in.I16();
        item.cx = in.I16();
        item.cy = in.I16();
        item.id = in.I32();
        item.className = in.Text();
        item.text = in.Text();
        item.imageId = in.U16();
    }
    if (!in.ok)
        return false;
    dialog = std::move(t);
    return true;
}
