// Gorva's application object: the start-up (authoring switch, the palette
// document template, the main frame, the default palette of the shapes
// folder, the cursor table), Save All, help, the tutorial and About.
#pragma once
#include "platform/ui/app.h"
#include "platform/win_types.h"
#include <string>
#include <vector>

class SHAPE_EDITOR_APP : public App {
public:
    // Dorvin's Directories preferences: its Shapes folder is Gorva's too,
    // so that both programs work on the same palettes.
    static constexpr const char *SHAPES_KEY =
        "Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\Preferences\\Directories";
    static constexpr const char *DEFAULT_PALETTE = "shape001.shp";

    SHAPE_EDITOR_APP();
    BOOL InitInstance() override;

    // An argument longer than 3 characters whose first four are "-sys".
    static bool IsAuthoringSwitch(const std::string &argument);
    static bool HasAuthoringSwitch(const std::vector<std::string> &arguments);
    // The registry's "Shapes" folder; without one, the program folder's
    // "shapes" folder, where the product keeps its palettes.
    std::string ShapesFolder() const;
    // The default palette opened at start; empty in authoring mode.
    std::string DefaultPalettePath() const;

    std::string programFolder;
    int authoring = 0;
    std::vector<HCURSOR> cursors; // the editor's cursor table

protected:
    void OnSaveAll();
    void OnHelpTopics();
    void OnTutorial();
    void OnAppAbout();
    KV_DECLARE_MESSAGE_MAP()

private:
    void LoadCursors();
    // Sets desktopProgram when the running program is the program folder's gorva.
    void DescribeDesktop() override;
};
