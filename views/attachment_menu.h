// The attachments of a box in the canvas's context menu, and the commands
// that open them: 32901 the default attachment, 32902 to 32906 the first
// five, 32907 "More..." (the Attachments page of Box Information, through
// the application's command 32890).
#pragma once
#include "document/attachment_command_ids.h"
#include "platform/win_types.h"
#include <functional>
#include <string>

class DIAGRAM_ITEM;
class Document;
class Menu;

constexpr UINT ID_BOX_INFORMATION_ATTACHMENTS = 32890;
constexpr int MAX_ATTACHMENT_ITEMS = 5;

// Fills the attachments submenu (the last item of the menu's first popup)
// for a box, or for the box of an outline line; other items are ignored.
void ATTACHMENT_MENU(Menu *menu, const DIAGRAM_ITEM *item);
// The same for a given submenu, whose first item is the placeholder the
// first attachment replaces.
void ATTACHMENT_SUBMENU(Menu *submenu, const DIAGRAM_ITEM *item);
// Carries out one of the attachment commands for a box or an outline line's
// box of the document, whose folder holds the relative targets.
void ATTACHMENT_COMMAND(UINT command, const DIAGRAM_ITEM *item, const Document *document);
// Opens one target with its parameters, relative to the document's folder,
// and shows what went wrong.
void OpenAttachment(const std::string &target, const std::string &parameters, const Document *document);

// Shows a failed open's message (the shell error box, or the installed display).
void ShowAttachmentOpenError(int code, const char *caption);
// Shows a failed open's message (code, the target as caption); the
// application installs the shell error box, null restores a plain one.
void SetAttachmentErrorDisplay(std::function<void(int code, const char *caption)> display);
