// Device context: fonts realised at the mapping, text metrics and extents,
// TextOut and ExtTextOut.
//
// A negative LOGFONT height is the em height and a positive one the cell
// height, in logical units. Fonts are measured with full hinting, no kerning
// and no shaping, so that every glyph advance is a whole number of pixels
// and a text's extent is the sum of its characters' advances, as with GDI.
// Glyphs are drawn at exactly the measured advances (Qt's unantialiased
// hinting would change the advances): smoothed (antialiased, full hinting)
// on screen devices, whose one-bit glyphs break up at small sizes, and
// without antialiasing on printers and vector surfaces, whose output stays
// as it was. TextOut places the top-left corner of the text cell at the
// point unless the text alignment says otherwise.
#include "device_context.h"
#include "gdi_to_qt.h"
#include "paint_scope.h"
#include "text_cache.h"
#include "../text_codec.h"
#include <QFontInfo>
#include <QGlyphRun>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QString FaceName(const LOGFONT &logFont)
{
    const QString face = AnsiToQString(std::string_view(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE)));
    return face.isEmpty() ? QStringLiteral("Arial") : face;
}

QFont MakeFont(const LOGFONT &logFont, int emPixels)
{
    QFont font(FaceName(logFont));
    font.setPixelSize(std::max(1, emPixels));
    const int weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The largest em whose cell (ascent + descent) fits the given cell height.
int EmForCell(const LOGFONT &logFont, int cellPixels)
{
    const QFontMetrics reference(MakeFont(logFont, 1000));
    const int referenceCell = std::max(1, reference.ascent() + reference.descent());
    int em = std::max(1, static_cast<int>(std::lround(cellPixels * 1000.0 / referenceCell)));
    while (em > 1) {
        const QFontMetrics metrics(MakeFont(logFont, em));
        if (metrics.ascent() + metrics.descent() <= cellPixels)
            break;
        --em;
    }
    return em;
}

constexpr LONG defaultHeight = -16; // lfHeight 0: a default size

} // namespace

const TextCache &DeviceContext::RealisedFont() const
{
    const LOGFONT &logFont = state.font.value;
    const LONG height = logFont.lfHeight == 0 ? defaultHeight : logFont.lfHeight;
    const int pixels = std::max(1, HeightToDevice(height < 0 ? -height : height));
    if (textCache && textCache->requested == pixels && std::memcmp(&textCache->logFont, &logFont, sizeof(LOGFONT)) == 0)
        return *textCache;
    if (!textCache)
        textCache = std::make_unique<TextCache>();
    textCache->logFont = logFont;
    textCache->requested = pixels;
    textCache->emPixels = height < 0 ? pixels : EmForCell(logFont, pixels);
    textCache->font = MakeFont(logFont, textCache->emPixels);
    textCache->metrics.emplace(textCache->font);
    QFont unsmoothed = textCache->font;
    unsmoothed.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::PreferNoShaping));
    textCache->glyphs = QRawFont::fromFont(unsmoothed);
    textCache->smoothGlyphs = QRawFont::fromFont(textCache->font);
    return *textCache;
}

BOOL DeviceContext::GetTextExtentPoint32(const char *text, int count, SIZE *size) const
{
    if (!size || count < 0 || (!text && count > 0))
        return FALSE;
    const QFontMetrics &metrics = *RealisedFont().metrics;
    const int width = count ? metrics.horizontalAdvance(AnsiToQString(std::string_view(text, count))) : 0;
    size->cx = WidthToLogical(width);
    size->cy = HeightToLogical(metrics.ascent() + metrics.descent());
    return TRUE;
}

SIZE DeviceContext::GetTextExtent(std::string_view text) const
{
    SIZE size;
    GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &size);
    return size;
}

BOOL DeviceContext::GetTextMetrics(TEXTMETRIC *tm) const
{
    if (!tm)
        return FALSE;
    const TextCache &cache = RealisedFont();
    const QFontMetrics &m = *cache.metrics;
    const LOGFONT &lf = cache.logFont;
    *tm = TEXTMETRIC();
    tm->tmAscent = HeightToLogical(m.ascent());
    tm->tmDescent = HeightToLogical(m.descent());
    tm->tmHeight = HeightToLogical(m.ascent() + m.descent());
    tm->tmInternalLeading = std::max(0, HeightToLogical(m.ascent() + m.descent() - cache.emPixels));
    tm->tmExternalLeading = HeightToLogical(std::max(0, m.leading()));
    tm->tmAveCharWidth = WidthToLogical(m.averageCharWidth());
    tm->tmMaxCharWidth = WidthToLogical(m.maxWidth());
    tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = caps.dpiX;
    tm->tmDigitizedAspectY = caps.dpiY;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    const bool fixed = QFontInfo(cache.font).fixedPitch();
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                             (lf.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

int DeviceContext::GetTextFace(int count, char *face) const
{
    const QString name = FaceName(state.font.value);
    const std::string bytes = QStringToAnsi(name);
    if (!face)
        return static_cast<int>(bytes.size()) + 1;
    if (count < 1)
        return 0;
    const int copied = std::min(count - 1, static_cast<int>(bytes.size()));
    std::memcpy(face, bytes.data(), static_cast<size_t>(copied));
    face[copied] = 0;
    return copied;
}

BOOL DeviceContext::TextOut(int x, int y, const char *text, int count)
{
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, count)), nullptr);
}

BOOL DeviceContext::TextOut(int x, int y, std::string_view text)
{
    return TextOut(x, y, text.data(), static_cast<int>(text.size()));
}

namespace {

// Where each character starts, in device pixels from the reference point,
// plus the end of the last one.
std::vector<int> CharacterStarts(const QString &text, const QFontMetrics &metrics, const INT *dx,
                                 const DeviceContext &dc)
{
    std::vector<int> starts{0};
    int logical = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (dx) {
            logical += dx[i];
            SIZE step{logical, 0};
            dc.LPtoDP(&step);
            starts.push_back(step.cx);
        } else {
            starts.push_back(starts.back() + metrics.horizontalAdvance(text[i]));
        }
    }
    return starts;
}

// The reference point's offset from the cell's top-left corner, along and
// across the text's direction.
QPoint AlignmentOffset(UINT align, int width, const QFontMetrics &metrics)
{
    int x = 0, y = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        x = -width / 2;
    else if (align & TA_RIGHT)
        x = -width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        y = -metrics.ascent();
    else if (align & TA_BOTTOM)
        y = -(metrics.ascent() + metrics.descent());
    return QPoint(x, y);
}

// The characters as glyphs of the face, at the measured starts.
QGlyphRun GlyphRun(const QRawFont &face, const QString &text, const std::vector<int> &starts)
{
    QList<QPointF> positions;
    for (int i = 0; i < text.size(); ++i)
        positions.append(QPointF(starts[static_cast<size_t>(i)], 0));
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(face.glyphIndexesForString(text));
    run.setPositions(positions);
    return run;
}

// Underline and strike-out over the run's width from the baseline. Qt would
// draw a glyph run's own decorations with the painter's translation applied
// twice, far from the text, so they are drawn here.
void DrawDecorations(QPainter &p, const TextCache &cache, QPoint baseline, int width)
{
    const QFontMetrics &metrics = *cache.metrics;
    const int thickness = std::max(1, metrics.lineWidth());
    const QColor colour = p.pen().color();
    if (cache.logFont.lfUnderline)
        p.fillRect(QRect(baseline.x(), baseline.y() + metrics.underlinePos(), width, thickness), colour);
    if (cache.logFont.lfStrikeOut)
        p.fillRect(QRect(baseline.x(), baseline.y() - metrics.strikeOutPos(), width, thickness), colour);
}

} // namespace

BOOL DeviceContext::ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                               const INT *dx)
{
    if (!text && count > 0)
        return FALSE;
    const UINT align = state.textAlign;
    const TextCache &cache = RealisedFont();
    const QFontMetrics &metrics = *cache.metrics;
    const QString string = count ? AnsiToQString(std::string_view(text, count)) : QString();
    const std::vector<int> starts = CharacterStarts(string, metrics, dx, *this);
    const int width = starts.back();
    const POINT reference = (align & TA_UPDATECP) ? state.position : POINT{x, y};
    if (align & TA_UPDATECP)
        AdvanceTextPosition(align, width);

    PaintScope scope(*this, QRect(), R2_COPYPEN);
    if (!scope)
        return TRUE;
    const QRect box = rect ? ToQRect(ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom)) : QRect();
    if (rect && (options & ETO_OPAQUE))
        scope->fillRect(box, ToQColor(state.bkColor));
    if (rect && (options & ETO_CLIPPED))
        scope.ClipTo(box);
    if (string.isEmpty())
        return TRUE;
    const POINT origin = ToDevice(reference.x, reference.y);
    QPainter &p = scope.Painter();
    p.save();
    p.translate(origin.x, origin.y);
    p.rotate(-cache.logFont.lfEscapement / 10.0);
    const QPoint cell = AlignmentOffset(align, width, metrics);
    if (state.bkMode == OPAQUE)
        p.fillRect(QRect(cell.x(), cell.y(), width, metrics.ascent() + metrics.descent()), ToQColor(state.bkColor));
    p.setPen(ToQColor(state.textColor));
    p.setBackgroundMode(Qt::TransparentMode);
    const bool smooth = SmoothText();
    p.setRenderHint(QPainter::TextAntialiasing, smooth);
    p.drawGlyphRun(QPointF(cell.x(), cell.y() + metrics.ascent()),
                   GlyphRun(smooth ? cache.smoothGlyphs : cache.glyphs, string, starts));
    DrawDecorations(p, cache, QPoint(cell.x(), cell.y() + metrics.ascent()), width);
    p.restore();
    return TRUE;
}

bool DeviceContext::SmoothText() const
{
    return caps.technology == DT_RASDISPLAY && !printing && !VectorSurface();
}

// With TA_UPDATECP the current position moves along the text's direction:
// past the text when it is left-aligned, back over it when right-aligned.
void DeviceContext::AdvanceTextPosition(UINT align, int deviceWidth)
{
    if ((align & TA_CENTER) == TA_CENTER)
        return;
    const int logical = WidthToLogical(deviceWidth) * ((align & TA_RIGHT) ? -1 : 1);
    const double angle = state.font.value.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
    state.position.x += static_cast<LONG>(std::lround(logical * std::cos(angle)));
    state.position.y -= static_cast<LONG>(std::lround(logical * std::sin(angle)));
}
