// The small caption-less window that shows which table is loading while the
// wizard connects to a data source.
#pragma once
#include "platform/ui/dialog.h"
#include "query_messages.h"

constexpr UINT IDD_LOAD_STATUS = 4056;

class CLoadStatusDialog : public Dialog, public TableLoadStatus {
    KV_DECLARE_DYNAMIC(CLoadStatusDialog)
public:
    explicit CLoadStatusDialog(Window *parent = nullptr);
    BOOL Create(Window *parent);

    void Start() override;
    void ShowProgress(const std::string &text, int step) override;
};
