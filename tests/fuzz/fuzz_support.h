// What every fuzz target shares: the entry points libFuzzer calls, the
// program set up once without a screen, a private temporary folder that
// the readers' files go to, and device contexts to draw on.
#pragma once
#include "platform/gdi/recording_dc.h"
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class SurfaceDC;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace kvfuzz {

// The private folder of this run (mode 0700): the program's temporary
// folder and its settings folder lie in it, and it goes when the run ends.
const std::string &PrivateFolder();
// Writes the bytes to a file of that name in the private folder and
// returns its path.
std::string WriteFile(const std::string &name, const uint8_t *data, size_t size);
// The build's program folder (shapes, templates, workbook files).
std::string ProgramFolder();

// Splits the input at its first zero byte: what comes before, then the rest
// (the whole input and nothing when it holds none).
std::pair<std::string_view, std::string_view> SplitAtZero(const uint8_t *data, size_t size);

// A small image and a context that notes every call and draws on it, as
// a window's paint (or, with printing, a page of the printer) does.
class Canvas {
public:
    explicit Canvas(bool printing = false);
    ~Canvas();
    RecordingDC &DC() { return *recorder; }

private:
    QImage image;
    std::unique_ptr<SurfaceDC> surface;
    std::unique_ptr<RecordingDC> recorder;
};

} // namespace kvfuzz
