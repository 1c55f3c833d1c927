// The program's shape palettes: loaded at start from the shapes folder and
// loaded again when the folder setting or one of the palette files
// changes (Gorva saving a palette), so that boxes, arrows and the palette
// windows show the shapes as they now are without a restart.
#include "diagram_app.h"
#include "document/vanto_doc.h"
#include "model/program_shapes.h"
#include "platform/folders.h"
#include "platform/ui/doc_template.h"
#include <filesystem>
#include <system_error>

namespace {

std::vector<std::string> PaletteFiles(const std::string &folder)
{
    return {JoinPath(folder, BOX_SHAPES_FILE), JoinPath(folder, ARROWHEADS_FILE), JoinPath(folder, CONNECTORS_FILE)};
}

} // namespace

// What a palette file is as far as a reload is concerned: its time and size
// (-1 when it is missing).
std::vector<int64_t> DIAGRAM_APP::PaletteStamps(const std::string &folder)
{
    std::vector<int64_t> stamps;
    for (const std::string &file : PaletteFiles(folder)) {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(file, error);
        stamps.push_back(error ? -1 : int64_t(time.time_since_epoch().count()));
        const auto size = std::filesystem::file_size(file, error);
        stamps.push_back(error ? -1 : int64_t(size));
    }
    return stamps;
}

void DIAGRAM_APP::LoadShapePalettes()
{
    const std::string folder = *settings.GetDirectory(DIR_SHAPES);
    LoadProgramShapes(folder);
    paletteFolder = folder;
    paletteStamps = PaletteStamps(folder);
    paletteWatch.Watch(PaletteFiles(folder), [this] { ReloadShapePalettes(); });
}

bool DIAGRAM_APP::ReloadShapePalettes()
{
    const std::string folder = *settings.GetDirectory(DIR_SHAPES);
    if (folder == paletteFolder && PaletteStamps(folder) == paletteStamps)
        return false;
    LoadShapePalettes();
    for (DocTemplate *docTemplate : GetDocTemplates())
        for (Document *document : docTemplate->GetDocuments())
            document->UpdateAllViews(nullptr);
    if (Window *main = GetMainWnd())
        main->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    RefreshToolWindows(0);
    return true;
}
