// The preview of a template file: the picture stored in the template's
// preview section (an enhanced metafile), scaled into the window and
// played through the metafile player.
#pragma once
#include "platform/metafile/enh_metafile.h"
#include "platform/ui/window.h"
#include <string>

class TEMPLATE_PREVIEW : public Window {
public:
    static constexpr int PREVIEW_SLOT = 17;

    ~TEMPLATE_PREVIEW() override;
    BOOL Create(const RECT &rect, Window *parent, UINT id);
    // Replaces the picture with the template's; false when it has none.
    bool Load(const std::string &path);
    bool HasPicture() const { return picture != nullptr; }
    // Where the picture goes in a client of that size, shrunk by 2 on each side.
    RECT PictureRect(int clientWidth, int clientHeight) const;

    // The bytes of a template's picture; empty when the file cannot be
    // read, has no preview section or its section is damaged.
    static std::vector<uint8_t> ReadPreviewBits(const std::string &path);

protected:
    void OnPaint();
    KV_DECLARE_MESSAGE_MAP()

private:
    void Clear();
    HENHMETAFILE picture = nullptr;
};
