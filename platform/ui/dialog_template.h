// A dialog template as the resources hold it: the dialog's frame, caption
// and font, and its controls in dialog units, in tab order.
#pragma once
#include "../win_types.h"
#include <string>
#include <vector>

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string className; // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" or a registered class
    std::string text;
    UINT imageId = 0; // an icon or bitmap resource the text names by number
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD helpId = 0;
    std::string caption;
    UINT menuId = 0;
    std::string className;
    WORD pointSize = 0; // 0: no font of its own
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// False when the resources have no such dialog or its template is damaged.
bool LoadDialogTemplate(UINT id, DialogTemplate &dialog);
