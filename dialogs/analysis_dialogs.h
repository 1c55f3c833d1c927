// The analysis windows as the document's commands open them: the run
// confirmations, progress and result windows, the settings window and the
// Walk Navigator. The application makes one current at start.
#pragma once
#include "document/analysis_windows.h"

class ANALYSIS_DIALOGS : public AnalysisWindows {
public:
    bool ConfirmRun(unsigned templateId, VANTO_DOC &document) override;
    AnalysisProgress *OpenProgress(unsigned templateId, Window *parent) override;
    void ShowSummary(unsigned templateId, const RUN_SUMMARY &summary) override;
    void EditSettings() override;
    // Through the main frame's command, which opens it as a tool window.
    void ShowWalkNavigator() override;
};
