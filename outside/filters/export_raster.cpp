// A raster export filter, built once per format (expng9.flt, exjpg9.flt)
// with EXPORT_FORMAT set to the Qt image format's name. It writes the
// raster it is handed through Qt's image writer, beside the target first
// and then in its place, so a failed export leaves an older file whole.
#include "filter_abi.h"
#include "filter_report.h"
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QInputDialog>
#include <QSaveFile>
#include <QString>

#ifndef EXPORT_FORMAT
#error EXPORT_FORMAT names the image format
#endif

namespace {

constexpr uint32_t VERSION = FilterVersion(9, 0, 3);
constexpr int DEFAULT_QUALITY = 75;

struct ExportSetup {
    int32_t quality = DEFAULT_QUALITY; // JPEG only, 1 to 100
    int32_t value = 0;                 // from escape 81
};

bool IsJpeg() { return QByteArray(EXPORT_FORMAT) == "jpg"; }

int32_t Write(const ExportSetup &setup, const FILTER_RASTER &raster, const char *target, const FILTER_IO_BLOCK *io)
{
    FilterReport report(io);
    if (raster.width <= 0 || raster.height <= 0 || !raster.bits || raster.stride < raster.width * 4)
        return report.Error(FILTER_ERR_BAD_SETUP);
    QImage image(raster.bits, raster.width, raster.height, raster.stride, QImage::Format_ARGB32);
    if (IsJpeg())
        image = image.convertToFormat(QImage::Format_RGB32);
    QSaveFile file(QString::fromLocal8Bit(target));
    if (!file.open(QIODevice::WriteOnly))
        return report.Error(FILTER_ERR_WRITE);
    QImageWriter writer(&file, EXPORT_FORMAT);
    if (IsJpeg())
        writer.setQuality(setup.quality);
    if (report.Progress(75)) {
        file.cancelWriting();
        return FILTER_ERR_CANCELLED;
    }
    if (!writer.write(image) || !file.commit())
        return report.Error(FILTER_ERR_WRITE);
    report.Progress(100);
    return FILTER_OK;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) intptr_t CreateSetup(int32_t, int32_t, int32_t, int32_t)
{
    return reinterpret_cast<intptr_t>(new ExportSetup);
}

__attribute__((visibility("default"))) int32_t DestroySetup(intptr_t setup)
{
    delete reinterpret_cast<ExportSetup *>(setup);
    return 0;
}

// Escape 44 sets the options without the dialog: the tag 242, then the quality.
__attribute__((visibility("default"))) int32_t EscapeSetup(intptr_t setup, int32_t code, int32_t size,
                                                           const void *data, int32_t, int32_t)
{
    auto *s = reinterpret_cast<ExportSetup *>(setup);
    if (!s || !data)
        return 1;
    const auto *values = static_cast<const int32_t *>(data);
    if (code == FILTER_ESCAPE_OPTIONS && size == 8 && values[0] == FILTER_OPTIONS_TAG) {
        if (values[1] < 1 || values[1] > 100)
            return 1;
        s->quality = values[1];
        return 0;
    }
    if (code == FILTER_ESCAPE_VALUE && size == 4) {
        s->value = values[0];
        return 0;
    }
    return 1;
}

// The filter's options: the JPEG quality; PNG has none to ask.
__attribute__((visibility("default"))) int32_t EditSetup(intptr_t setup, int32_t, void *)
{
    auto *s = reinterpret_cast<ExportSetup *>(setup);
    if (!s)
        return 1;
    // Without a screen there is no one to ask: the options stay.
    if (!IsJpeg() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return 0;
    bool ok = false;
    const int quality = QInputDialog::getInt(nullptr, QStringLiteral("JPEG Options"), QStringLiteral("&Quality (1-100):"),
                                             s->quality, 1, 100, 1, &ok);
    if (ok)
        s->quality = quality;
    return ok ? 0 : 1;
}

__attribute__((visibility("default"))) uint32_t IMSGetFilterVersion() { return VERSION; }

__attribute__((visibility("default"))) int32_t dd_entry(intptr_t setup, const FILTER_RASTER *raster, const char *target,
                                                        FILTER_IO_BLOCK *io)
{
    const auto *s = reinterpret_cast<const ExportSetup *>(setup);
    if (!s || !raster || !target)
        return FILTER_ERR_BAD_SETUP;
    return Write(*s, *raster, target, io);
}
}
