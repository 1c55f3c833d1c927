// A stand-in for a shape editor frame: it answers the save question as
// told and counts the questions and the closes.
#pragma once
#include "shapeeditor/app/gorva_messages.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window.h"
#include "platform/ui/window_messages.h"

class EDITOR_STUB : public Window {
public:
    explicit EDITOR_STUB(int reply) : answer(reply)
    {
        CreateEx(0, nullptr, "editor", WS_POPUP, RECT{0, 0, 40, 40}, nullptr, 0);
    }

    int answer;
    int asked = 0;
    int closed = 0;

protected:
    LRESULT OnQuerySave(WPARAM, LPARAM)
    {
        ++asked;
        return answer;
    }
    void OnClose() { ++closed; }
    KV_DECLARE_MESSAGE_MAP()
};
