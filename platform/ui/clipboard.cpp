/*
 * Carries the program's clipboard calls over to the toolkit's clipboard. Writing gathers in one
 * pending QMimeData: OpenClipboard starts it, EmptyClipboard creates the container,
 * SetClipboardData fills it, and CloseClipboard hands it over in one piece. Reading goes straight
 * to the system clipboard and needs no open, so data set but not yet closed is not seen by it.
 * Both directions find a format's MIME type through MimeOf, apart from bitmaps and plain text,
 * which mostly use the toolkit's own image and text access.
 */
#include "clipboard.h"
#include "clipboard_formats.h"
#include "keepable_text.h"
#include "../gdi/qt_device.h"
#include "../metafile/enh_metafile.h"
#include "../text_codec.h"
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <memory>

namespace {

const char *const TEXT_MIME = "text/plain";
const char *const EMF_MIME = "image/x-emf";
const char *const PNG_MIME = "image/png";
constexpr int PNG_MAX_SIDE = 4096; // a larger picture is scaled down for PNG

// What was set since the open, handed over at the close.
struct PendingClipboard {
    // Between open and close this is true; data exists only once EmptyClipboard has been called in
    // that time.
    bool open = false;
    bool emptied = false;
    std::unique_ptr<QMimeData> data;
};

PendingClipboard &Pending()
{
    static PendingClipboard pending;
    return pending;
}

// The data belongs to the clipboard and may be replaced when its contents change, so callers use
// it at once and do not keep it. Null when there is no clipboard.
const QMimeData *ClipboardData()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

QString RegisteredMime(UINT format)
{
    char name[256];
    // A format without a registered name gives an empty string, which callers take as a format
    // they cannot handle.
    if (GetClipboardFormatName(format, name, int(sizeof name)) <= 0)
        return {};
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QString::fromUtf8(name));
}

QString MimeOf(UINT format)
{
    switch (format) {
    case CF_TEXT:
        return QString::fromLatin1(TEXT_MIME);
    case CF_ENHMETAFILE:
        return QString::fromLatin1(EMF_MIME);
    default:
        return RegisteredMime(format);
    }
}

// The picture drawn on white at its size in device pixels.
QByteArray MetafileAsPng(HENHMETAFILE metafile)
{
    const RECT &bounds = metafile->Header().rclBounds;
    // The bounds include their last pixel, hence the + 1: 0 to 99 is 100 pixels. The lower limit
    // of 1 keeps an empty picture from making a null image.
    const int width = std::clamp(int(bounds.right - bounds.left + 1), 1, PNG_MAX_SIDE);
    const int height = std::clamp(int(bounds.bottom - bounds.top + 1), 1, PNG_MAX_SIDE);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the drawing on the image before it is saved.
        SurfaceDC dc(&image);
        const RECT rect{0, 0, width, height};
        PlayEnhMetaFile(&dc, metafile, &rect);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

BOOL SetMetafile(QMimeData &data, const void *bits, size_t size)
{
    // Reading the bits proves they are a metafile and gives the picture for the PNG; if that
    // fails, nothing is added. The EMF entry keeps the bytes as they were given.
    HENHMETAFILE metafile = SetEnhMetaFileBits(UINT(size), static_cast<const BYTE *>(bits));
    if (!metafile)
        return FALSE;
    data.setData(QString::fromLatin1(EMF_MIME), QByteArray(static_cast<const char *>(bits), qsizetype(size)));
    data.setData(QString::fromLatin1(PNG_MIME), MetafileAsPng(metafile));
    DeleteEnhMetaFile(metafile);
    return TRUE;
}

} // namespace

BOOL IsClipboardFormatAvailable(UINT format)
{
    const QMimeData *data = ClipboardData();
    if (!data)
        return FALSE;
    if (format == CF_TEXT)
        return data->hasText();
    if (format == CF_BITMAP)
        return data->hasImage();
    const QString mime = MimeOf(format);
    return !mime.isEmpty() && data->hasFormat(mime);
}

std::string GetClipboardText()
{
    const QMimeData *data = ClipboardData();
    if (!data || !data->hasText())
        return {};
    QString text = data->text();
    // The order matters. "a\r\nb\rc\n" first becomes "a\nb\rc\n", then "a\nb\nc\n", and then each
    // "\n" becomes "\r\n". Turning single "\r" first would make two line ends out of each "\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    if (!AcceptKeepableText(text, nullptr))
        return {};
    return QStringToAnsi(text);
}

BOOL OpenClipboard()
{
    PendingClipboard &pending = Pending();
    if (pending.open)
        return FALSE;
    pending.open = true;
    pending.emptied = false;
    pending.data.reset();
    return TRUE;
}

BOOL EmptyClipboard()
{
    PendingClipboard &pending = Pending();
    if (!pending.open)
        return FALSE;
    pending.emptied = true;
    // Only the pending data is emptied; the system clipboard keeps its contents until the close. A
    // second call drops what was set since the first.
    pending.data = std::make_unique<QMimeData>();
    return TRUE;
}

BOOL SetClipboardData(UINT format, const void *data, size_t size)
{
    PendingClipboard &pending = Pending();
    // Setting needs an EmptyClipboard after the open, as that makes the container. A null pointer
    // is accepted with size 0.
    if (!pending.open || !pending.data || (size > 0 && !data))
        return FALSE;
    if (format == CF_TEXT) {
        pending.data->setText(AnsiToQString(std::string(static_cast<const char *>(data), size)));
        return TRUE;
    }
    if (format == CF_ENHMETAFILE)
        return SetMetafile(*pending.data, data, size);
    const QString mime = MimeOf(format);
    if (mime.isEmpty())
        return FALSE;
    pending.data->setData(mime, QByteArray(static_cast<const char *>(data), qsizetype(size)));
    return TRUE;
}

BOOL CloseClipboard()
{
    PendingClipboard &pending = Pending();
    if (!pending.open)
        return FALSE;
    pending.open = false;
    // Opening and closing without emptying leaves the system clipboard alone. Emptying without
    // setting hands over an empty container, which clears it.
    if (pending.emptied && pending.data) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(pending.data.release());
    }
    // Frees the data if there was no clipboard to take it; after the release above, which passes
    // ownership to the clipboard, it does nothing.
    pending.data.reset();
    return TRUE;
}

std::vector<uint8_t> GetClipboardBytes(UINT format)
{
    const QMimeData *data = ClipboardData();
    if (!data)
        return {};
    if (format == CF_TEXT) {
        // Text comes by way of GetClipboardText, so the bytes are code page text with "\r\n" line
        // ends, and none at all when the text is refused.
        const std::string text = GetClipboardText();
        return {text.begin(), text.end()};
    }
    const QString mime = MimeOf(format);
    if (mime.isEmpty() || !data->hasFormat(mime))
        return {};
    const QByteArray bytes = data->data(mime);
    return {bytes.begin(), bytes.end()};
}

BOOL GetClipboardBitmap(Bitmap *bitmap)
{
    const QMimeData *data = ClipboardData();
    if (!bitmap || !data || !data->hasImage())
        return FALSE;
    // Pictures beyond 64 million pixels are refused rather than copied.
    constexpr qint64 MAX_PIXELS = qint64(1) << 26;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The product is made in 64 bits so that it cannot overflow. The limit is 67,108,864 pixels:
    // 8192 by 8192 is just accepted.
    if (image.isNull() || qint64(image.width()) * image.height() > MAX_PIXELS)
        return FALSE;
    SetBitmapImage(*bitmap, image.convertToFormat(QImage::Format_RGB32));
    return TRUE;
}
