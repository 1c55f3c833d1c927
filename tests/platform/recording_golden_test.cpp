// Golden digests of what the recording contexts make of the shared drawings
// and of one drawing of edge cases: the bytes of an enhanced and of a Windows
// metafile (a stored contract) and the calls the test context notes. Any
// change to what they write shows here, drawing by drawing.
#include "metafile_drawings.h"
#include "platform/gdi/recording_dc.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/win_metafile_dc.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

namespace {

using namespace metafile_test;

// What the calls of the edge-case drawing answer, digested with what is written.
std::vector<long long> answers;

// FNV-1a, 64 bits, as 16 hex digits.
std::string Digest(const uint8_t *bytes, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The bytes written, then what the calls answered.
std::string Digest(std::vector<uint8_t> bytes, const std::vector<long long> &answered)
{
    for (long long v : answered)
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<unsigned long long>(v) >> (8 * i)));
    return Digest(bytes.data(), bytes.size());
}

// Recorder: EnhMetaFileDC or MetaFileDC.
template <class Recorder>
std::string PictureDigest(const Drawing &draw)
{
    Recorder recorder;
    answers.clear();
    draw(recorder);
    std::unique_ptr<std::remove_pointer_t<decltype(recorder.Close())>> picture(recorder.Close());
    return picture ? Digest(picture->Bits(), answers) : "none";
}

// Each call as its name, its values and its text, each ended by a zero.
std::string CallsDigest(const Drawing &draw)
{
    RecordingDC recorder;
    answers.clear();
    draw(recorder);
    std::string text;
    for (const RecordingDC::Call &call : recorder.Calls()) {
        text += call.op + '\0';
        for (int v : call.args)
            text += std::to_string(v) + ',';
        text += call.text + '\0';
    }
    return Digest(std::vector<uint8_t>(text.begin(), text.end()), answers);
}

// Refused arguments, values past 16 bits, saved levels by number, text that
// moves the current position, inner calls of DrawText and FillSolidRect,
// stock objects, and blits without a source.
void Edges(DeviceContext &dc)
{
    auto keep = [](long long v) { answers.push_back(v); };
    const POINT far[] = {{-40000, 5}, {70000, 90}, {10, 20}, {30, 40}};
    const INT counts[] = {3, 1};
    Region unmade;
    Pen unmadePen;
    Brush red(RGB(255, 0, 0));
    const RECT empty{10, 10, 10, 20};
    keep(dc.Polyline(far, 1));
    keep(dc.Polygon(nullptr, 3));
    keep(dc.PolyPolygon(far, counts, 2));
    keep(dc.PolyBezier(far, 3));
    keep(dc.PolylineTo(far, 0));
    keep(dc.PolyBezierTo(far, 2));
    keep(dc.FillRgn(&unmade, &red));
    keep(dc.PaintRgn(nullptr));
    dc.FrameRect(&empty, &red);
    keep(dc.SelectObject(static_cast<Pen *>(nullptr)) != nullptr);
    keep(dc.SelectObject(&unmadePen) != nullptr);
    keep(dc.RestoreDC(5));
    keep(dc.ExtTextOut(0, 0, 0, nullptr, nullptr, 3, nullptr));
    keep(dc.SetBkMode(7));
    keep(dc.SetROP2(R2_NOTXORPEN));

    keep(dc.SaveDC());
    keep(dc.SaveDC());
    keep(dc.Rectangle(-40000, 0, 40000, 100));
    keep(dc.MoveTo(70000, 5).x);
    keep(dc.LineTo(10, 10));
    keep(dc.Polyline(far, 4));
    keep(dc.RestoreDC(1));
    keep(dc.SaveDC());
    keep(dc.RestoreDC(-1));

    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(5, 5);
    const INT dx[] = {9, 9, 9};
    const RECT box{0, 0, 40, 20};
    keep(dc.ExtTextOut(0, 0, ETO_CLIPPED, &box, "abc", 3, dx));
    keep(dc.TextOut(0, 0, "de"));
    keep(dc.GetCurrentPosition().x);
    keep(dc.LineTo(60, 5));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    RECT area{0, 30, 80, 60};
    keep(dc.DrawText("&Open file", &area, 0));
    const POINT curve[] = {{20, 70}, {40, 50}, {60, 80}};
    keep(dc.PolyBezierTo(curve, 3));
    keep(dc.GetCurrentPosition().y);
    dc.DrawFocusRect(&area);
    dc.FillSolidRect(&area, RGB(1, 2, 3));
    Region band;
    band.CreateRectRgn(5, 60, 50, 70);
    keep(dc.PaintRgn(&band));
    keep(dc.InvertRgn(&band));
    keep(dc.SetPixel(3, 4, RGB(9, 8, 7)));

    keep(dc.SelectStockObject(NULL_PEN) != nullptr);
    keep(dc.SelectStockObject(WHITE_BRUSH) != nullptr);
    keep(dc.SelectStockObject(ANSI_VAR_FONT) != nullptr);
    keep(dc.BitBlt(0, 0, 10, 10, nullptr, 0, 0, WHITENESS));
    keep(dc.StretchBlt(0, 0, 10, 10, nullptr, 0, 0, 5, 5, DSTINVERT));
    keep(dc.StretchBlt(0, 0, 10, 10, nullptr, 0, 0, 5, 5, BLACKNESS));
    keep(dc.BitBlt(0, 0, 10, 10, nullptr, 0, 0, SRCCOPY));
    Bitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 4, 4);
    keep(dc.SelectObject(&bitmap) != nullptr);
}

struct Golden {
    const char *name;
    const char *emf, *wmf, *calls;
};

const Golden goldens[] = {
    {"figures", "4ff0f16de316c449", "a9a9d2044d20b681", "3a40eac2fb771863"},
    {"arcs and lines", "dfbf4b674d52033f", "1468889b1a62f57b", "96aa5ba8a1578eb8"},
    {"polygons and curves", "9629365b086b5c92", "774ac342afd20aa0", "201a89db5e4b63e6"},
    {"text", "10d0d8b99c18caf7", "7dc2db4b8cfb80ef", "0b16be1def1a83f1"},
    {"fills and pixels", "8216aff76231bf77", "a273e0b8fab3d3c2", "816681b07db39495"},
    {"clipping and saved levels", "f58f37ccbf17f974", "12309b8e509b1b31", "271593555c0fc200"},
    {"mapping", "0ff63c4eaba3e0dd", "5a0e7c36edc084f7", "d5ad99afb12b5594"},
    {"bitmaps", "8536da808cefbd31", "8e19b2c10752fbdb", "af89236ea656a38b"},
    {"edges", "eff80bb950058207", "15cb21eaa93f0c3c", "94385e029e234890"},
};

} // namespace

TEST(RecordingGolden, WhatTheRecordersWriteStaysTheSame)
{
    std::vector<NamedDrawing> drawings = Drawings();
    drawings.push_back({"edges", Edges});
    ASSERT_EQ(drawings.size(), std::size(goldens));
    for (size_t i = 0; i < drawings.size(); ++i) {
        const NamedDrawing &d = drawings[i];
        ASSERT_STREQ(d.name, goldens[i].name);
        EXPECT_EQ(PictureDigest<EnhMetaFileDC>(d.draw), goldens[i].emf) << d.name;
        EXPECT_EQ(PictureDigest<MetaFileDC>(d.draw), goldens[i].wmf) << d.name;
        EXPECT_EQ(CallsDigest(d.draw), goldens[i].calls) << d.name;
    }
}
