#include "fuzz_support.h"
#include "platform/gdi/qt_device.h"
#include "platform/ui/message_box.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

std::string g_privateFolder;

void RemovePrivateFolder()
{
    std::error_code ignored;
    if (!g_privateFolder.empty())
        std::filesystem::remove_all(g_privateFolder, ignored);
}

// The program's folders point into the private folder, so that a target
// never touches the user's own settings or temporary files.
void MakePrivateFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("kv-fuzz: cannot make a private folder");
        std::abort();
    }
    g_privateFolder = pattern;
    std::atexit(RemovePrivateFolder);
    const std::string config = g_privateFolder + "/config";
    std::filesystem::create_directory(config);
    setenv("XDG_RUNTIME_DIR", g_privateFolder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("KV_CONFIG_DIR", config.c_str(), 1);
    setenv("KV_PROGRAM_DIR", KV_FUZZ_PROGRAM_DIR, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    MakePrivateFolder();
    static int appArgc = 1;
    static char appName[] = "kv-fuzz";
    static char *appArgv[] = {appName, nullptr};
    // Never destroyed: the run ends with Qt's own statics still in place.
    new QApplication(appArgc, appArgv);
    // A reader that reports a damaged input answers its box at once.
    SetMessageBoxScript([](const MessageBoxRequest &request) { return DefaultMessageBoxAnswer(request.type); });
    return 0;
}

namespace kvfuzz {

const std::string &PrivateFolder()
{
    return g_privateFolder;
}

std::string WriteFile(const std::string &name, const uint8_t *data, size_t size)
{
    const std::string path = g_privateFolder + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    return path;
}

std::string ProgramFolder()
{
    return KV_FUZZ_PROGRAM_DIR;
}

std::pair<std::string_view, std::string_view> SplitAtZero(const uint8_t *data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char *>(data), size);
    const size_t zero = all.find('\0');
    if (zero == std::string_view::npos)
        return {all, {}};
    return {all.substr(0, zero), all.substr(zero + 1)};
}

// 300 by 200 pixels on screen; a printer page of 8.5 by 11 inches at 40 dots
// an inch.
Canvas::Canvas(bool printing) : image(printing ? 340 : 300, printing ? 440 : 200, QImage::Format_RGB32)
{
    image.fill(0xFFFFFFFFu);
    if (printing) {
        const int dotsPerMetre = int(40 / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        surface = std::make_unique<SurfaceDC>(&image, true);
    } else {
        surface = std::make_unique<SurfaceDC>(&image);
    }
    recorder = std::make_unique<RecordingDC>(*surface);
}

Canvas::~Canvas() = default;

} // namespace kvfuzz
