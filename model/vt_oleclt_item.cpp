#include "vt_oleclt_item.h"

VT_OLECLT_ITEM::VT_OLECLT_ITEM(const VT_OLECLT_ITEM &other)
    : storedData(other.storedData), storage(other.storage), picture(CopyPicture(other.GetPicture()))
{
}

VT_OLECLT_ITEM::~VT_OLECLT_ITEM()
{
    linkedObject = nullptr;
}

void VT_OLECLT_ITEM::Draw(DeviceContext &dc, const RECT &rect) const
{
    if (picture)
        PlayEnhMetaFile(&dc, picture.get(), &rect);
}
