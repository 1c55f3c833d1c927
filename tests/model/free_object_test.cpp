/*
 * Checks free objects from construction through copying, drawing, hit testing and storing to undo.
 * Drawing tests let an object draw into a RecordingDC and look the recorded calls up by name, so a
 * figure played from a picture and one drawn directly can both be seen. AddObject puts objects
 * into a model's list; the file tests turn such a list into bytes with Section, damage or keep
 * them, and read them back with ReadFreeObjects. The draw target is a global that all tests share,
 * so the test that changes it sets it back to DRAW_SCREEN.
 */
#include "archive_bytes.h"
#include "model/diagram_model.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "model/free_object.h"
#include "model/undo_step.h"
#include "platform/gdi/recording_dc.h"
#include "platform/metafile/enh_metafile_dc.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// A picture of one ellipse.
OWNED_PICTURE EllipsePicture()
{
    EnhMetaFileDC recorder;
    // The ellipse has to be recorded before Close, which ends the recording and yields the
    // metafile handle.
    recorder.Ellipse(0, 0, 100, 50);
    return OWNED_PICTURE(recorder.Close());
}

// With a null buffer GetEnhMetaFileBits returns the size needed, so the first call sizes the
// vector and the second fills it. Comparing these bytes shows that two pictures have the same
// contents although their handles differ.
std::vector<uint8_t> BitsOf(HENHMETAFILE picture)
{
    std::vector<uint8_t> bits(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, UINT(bits.size()), bits.data());
    return bits;
}

// The size is the difference of the edges: {10, 20, 110, 60} gives an object of 100 by 40 at (10,
// 20). The object goes into the model's list, and the pointer returned is good only while the
// object lives.
FREE_OBJECT *AddObject(DIAGRAM_MODEL &model, RECT r, uint16_t shape = FREE_OBJECT::FIGURE_RECTANGLE)
{
    auto *object = new FREE_OBJECT(POINT{r.left, r.top}, SIZE{r.right - r.left, r.bottom - r.top});
    object->attributes.shape = shape;
    model.freeObjects.AddTail(object);
    return object;
}

TEST(FreeObject, MadeByToolsTextsAndEmbeddedItems)
{
    const FREE_OBJECT tool(POINT{5, 6}, SIZE{3, 40});
    // The width of 3 is raised to 10, so the right edge is 5 + 10 = 15. The height of 40 is kept
    // and ends at 46.
    EXPECT_EQ(tool.GetRect(), (RECT{5, 6, 15, 46}));
    EXPECT_EQ(tool.attributes.fillColor, COLOR_WHITE);
    EXPECT_EQ(tool.kind, ITEM_FREE_OBJECT);

    const FREE_OBJECT text("Note");
    EXPECT_EQ(text.GetRect(), (RECT{0, 0, 48, 24}));
    EXPECT_STREQ(text.GetText(), "Note");

    auto item = std::make_unique<VT_OLECLT_ITEM>();
    // The plain pointer is taken before the move, because item is null afterwards. It shows that
    // the object holds this very item and not a copy.
    VT_OLECLT_ITEM *held = item.get();
    const FREE_OBJECT embedded(std::move(item));
    EXPECT_EQ(embedded.GetRect(), (RECT{10, 10, 200, 200}));
    EXPECT_EQ(embedded.GetOleItem(), held);
    EXPECT_EQ(held->GetLinkedObject(), &embedded);
}

TEST(FreeObject, CopiesOwnTheirPictureAndItem)
{
    auto item = std::make_unique<VT_OLECLT_ITEM>();
    item->storedData = {1, 2, 3};
    item->SetPicture(EllipsePicture());
    auto original = std::make_unique<FREE_OBJECT>(std::move(item));
    original->SetPicture(EllipsePicture());
    original->SetText("caption");

    const FREE_OBJECT copy(*original);
    ASSERT_NE(copy.GetOleItem(), nullptr);
    // The pointers and handles must differ while the contents agree. The copied item must also
    // name the copy as its object, or it would point at the original after that is gone.
    EXPECT_NE(copy.GetOleItem(), original->GetOleItem());
    EXPECT_EQ(copy.GetOleItem()->GetLinkedObject(), &copy);
    EXPECT_NE(copy.GetPicture(), original->GetPicture());
    EXPECT_EQ(BitsOf(copy.GetPicture()), BitsOf(original->GetPicture()));
    EXPECT_STREQ(copy.GetText(), "caption");

    original.reset(); // the copy's item and pictures stand alone
    EXPECT_EQ(copy.GetOleItem()->storedData, (std::vector<uint8_t>{1, 2, 3}));
    // The item's picture and the object's own are separate metafiles, but EllipsePicture made
    // both, so their bits are equal.
    EXPECT_EQ(BitsOf(copy.GetOleItem()->GetPicture()), BitsOf(copy.GetPicture()));
}

TEST(FreeObject, DrawsItsFigure)
{
    DIAGRAM_MODEL model;
    // op names the one figure call expected and args its arguments; a null op means that no figure
    // may be drawn. For the rounded figure the last two arguments, 25 and 10, are a quarter of the
    // width of 100 and of the height of 40.
    struct Case {
        uint16_t shape;
        int pattern;
        const char *op;
        std::vector<int> args;
        int brushStyle;
    } cases[] = {
        {FREE_OBJECT::FIGURE_RECTANGLE, 0, "Rectangle", {10, 20, 110, 60}, BS_SOLID},
        {FREE_OBJECT::FIGURE_ROUNDED, 3, "RoundRect", {10, 20, 110, 60, 25, 10}, BS_HATCHED},
        {FREE_OBJECT::FIGURE_ELLIPSE, 7, "Ellipse", {10, 20, 110, 60}, BS_SOLID},
        {5, 0, nullptr, {}, BS_SOLID},
    };
    for (const Case &k : cases) {
        FREE_OBJECT *object = AddObject(model, RECT{10, 20, 110, 60}, k.shape);
        // The pattern starts at bit 11 of flagWord, so pattern 3 is stored as 3 << 11 = 6144.
        // Patterns 0 and 7 are expected to give a solid brush, pattern 3 a hatched one.
        object->attributes.flagWord = static_cast<uint16_t>(k.pattern << 11);
        RecordingDC dc;
        object->Draw(dc);
        // All three figure names are looked up, so that an object drawing a second figure beside
        // its own fails too. Shape 5 must draw none of them but still selects a brush.
        for (const char *figure : {"Rectangle", "RoundRect", "Ellipse"}) {
            const auto calls = dc.CallsNamed(figure);
            // op is tested first because a std::string must not be compared with a null pointer.
            if (k.op && std::string(figure) == k.op) {
                ASSERT_EQ(calls.size(), 1u) << figure;
                EXPECT_EQ(calls[0].args, k.args) << figure;
            } else {
                EXPECT_TRUE(calls.empty()) << figure << " for shape " << k.shape;
            }
        }
        EXPECT_EQ(dc.CallsNamed("SelectBrush").at(0).args.at(0), k.brushStyle) << k.shape;
    }
}

TEST(FreeObject, TextComesBeforePictureAndPictureBeforeFigure)
{
    DIAGRAM_MODEL model;
    FREE_OBJECT *object = AddObject(model, RECT{0, 0, 200, 100});
    object->SetPicture(EllipsePicture());
    RecordingDC picture;
    object->Draw(picture);
    EXPECT_EQ(picture.CallsNamed("Ellipse").size(), 1u); // played from the picture
    EXPECT_TRUE(picture.CallsNamed("Rectangle").empty());

    // The picture stays attached while the shape becomes text. That no Ellipse is recorded below
    // therefore shows that the text goes before the picture.
    object->attributes.shape = FREE_OBJECT::TEXT_SHAPE;
    object->attributes.stateWord &= ~3; // left-aligned
    object->SetText("first\r\nsecond");
    RecordingDC text;
    object->Draw(text);
    EXPECT_TRUE(text.CallsNamed("Ellipse").empty());
    const auto lines = text.CallsNamed("TextOut");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "first");
    // The line break itself is not drawn. The second line starts at the left edge again, one
    // tmHeight below the first.
    EXPECT_EQ(lines[1].args[0], 0);
    TEXTMETRIC metrics;
    text.GetTextMetrics(&metrics);
    EXPECT_EQ(lines[1].args[1], metrics.tmHeight);

    // Centred and right-aligned lines.
    for (int alignment : {1, 2}) {
        // The low two bits of stateWord hold the alignment: 0 left, 1 centred, 2 right. They are
        // cleared before the new value goes in, since 1 and 2 combined would make 3.
        object->attributes.stateWord = static_cast<uint16_t>((object->attributes.stateWord & ~3) | alignment);
        object->SetText("x");
        RecordingDC aligned;
        object->Draw(aligned);
        const int width = aligned.GetTextExtent("x").cx;
        const int x = aligned.CallsNamed("TextOut").at(0).args[0];
        // The object is 200 wide. A text 8 wide, for example, would start at 96 when centred and
        // at 192 when right-aligned.
        EXPECT_EQ(x, alignment == 1 ? (200 - width) / 2 : 200 - width);
    }
}

TEST(FreeObject, EmbeddedItemShowsItsPicture)
{
    DIAGRAM_MODEL model;
    auto item = std::make_unique<VT_OLECLT_ITEM>();
    // The picture is given to the item and not to the object, so the ellipse recorded below can
    // only come from the item.
    item->SetPicture(EllipsePicture());
    auto *object = new FREE_OBJECT(std::move(item));
    model.freeObjects2.AddTail(object);
    RecordingDC dc;
    object->Draw(dc);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
}

TEST(FreeObject, GripsOnScreenAndNothingOutsideThePaintRectangle)
{
    DIAGRAM_MODEL model;
    FREE_OBJECT *object = AddObject(model, RECT{10, 20, 110, 60});
    // The object is selected, so that missing grips are due to the draw target or the paint
    // rectangle and not to the selection.
    object->Select(1);
    // An empty paint rectangle leaves nothing out. The one from 200 to 300 misses the object,
    // which ends at 110 and 60, yet only drawing on the screen skips it; the metafile gets the
    // object all the same. Grips appear on the screen alone.
    struct Case {
        int target;
        RECT paint;
        bool drawn, grips;
    } cases[] = {
        {DRAW_SCREEN, {}, true, true},
        {DRAW_PRINT, {}, true, false},
        {DRAW_SCREEN, {200, 200, 300, 300}, false, false},
        {DRAW_METAFILE, {200, 200, 300, 300}, true, false},
    };
    for (const Case &k : cases) {
        model.paintRect = k.paint;
        // Draw takes no target as an argument, so the global is set before the call. It is put
        // back right after it, ahead of the checks.
        g_drawTarget = k.target;
        RecordingDC dc;
        object->Draw(dc);
        g_drawTarget = DRAW_SCREEN;
        EXPECT_EQ(dc.CallsNamed("Rectangle").empty(), !k.drawn) << k.target;
        EXPECT_EQ(dc.CallsNamed("DrawFocusRect").size(), k.grips ? 1u : 0u) << k.target;
    }
}

TEST(FreeObject, HitTestAndFitToText)
{
    DIAGRAM_MODEL model;
    model.fonts.AddDefaultFonts();
    FREE_OBJECT *object = AddObject(model, RECT{10, 20, 110, 60});
    EXPECT_EQ(model.freeObjects.FindAt(POINT{10, 20}), object);
    EXPECT_EQ(model.freeObjects.FindAt(POINT{110, 40}), nullptr); // right edge left out

    object->SetText("Two words");
    DeviceContext dc;
    model.freeObjects.FitAllToText(dc);
    // The object's font is selected before measuring, so that the expected extent is taken with
    // the font the object is drawn in. Fitting moves only the right and bottom edges; the corner
    // stays at (10, 20).
    dc.SelectObject(object->GetFont());
    const SIZE extent = dc.GetTextExtent("Two words");
    EXPECT_EQ(object->GetRect(), (RECT{10, 20, 10 + extent.cx, 20 + extent.cy}));
}

Bytes Section(FREE_OBJECT_LIST &list)
{
    return Stored([&](Archive &ar) { WriteFreeObjects(ar, list); });
}

TEST(FreeObjectFile, RoundTripIsByteIdentical)
{
    DIAGRAM_MODEL model;
    FREE_OBJECT *figure = AddObject(model, RECT{-5, 7, 95, 57}, FREE_OBJECT::FIGURE_ELLIPSE);
    figure->layer = 3;
    figure->attributes.lineColor = 12;
    FREE_OBJECT *text = AddObject(model, RECT{0, 0, 48, 24}, FREE_OBJECT::TEXT_SHAPE);
    text->SetText("Note\r\nmore");
    AddObject(model, RECT{300, 300, 400, 350})->SetPicture(EllipsePicture());
    const Bytes bytes = Section(model.freeObjects);

    DIAGRAM_MODEL copy;
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadFreeObjects(ar, copy.freeObjects); }), 0u);
    const std::vector<FREE_OBJECT *> objects = copy.freeObjects.Objects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetRect(), (RECT{-5, 7, 95, 57}));
    EXPECT_EQ(objects[0]->layer, 3);
    EXPECT_STREQ(objects[1]->GetText(), "Note\r\nmore");
    EXPECT_NE(objects[2]->GetPicture(), nullptr);
    // Writing the copy again also covers what is not compared field by field, such as the line
    // colour 12 and the bits of the picture.
    EXPECT_EQ(Section(copy.freeObjects), bytes);
    // An empty list is stored as nothing at all, not even a count of 0.
    EXPECT_TRUE(Section(copy.freeObjects2).empty());
}

// A record as written before pictures were stored: no picture size.
Bytes OldRecord(int32_t textLength, const std::string &textBytes)
{
    // The text length is written as given and apart from the bytes, so the caller must keep the
    // two in step. One more byte ends the record, where a record of today goes on with the size of
    // its picture.
    return Stored([&](Archive &ar) {
        ar << int32_t(1) << int32_t(2) << int32_t(30) << int32_t(40);
        WriteItemAttributes(ar, ITEM_ATTRIBUTES{});
        ar << textLength;
        ar.Write(textBytes.data(), textBytes.size());
        ar << uint8_t(0);
    });
}

TEST(FreeObjectFile, OlderFilesLongTextsAndDamage)
{
    // Version 6262: no picture size; a text of 100,000 bytes is skipped and
    // the record after it still reads.
    Bytes old = Stored([](Archive &ar) { ar << int32_t(2); });
    // The length of 3 counts the terminating zero of "ok". The string is built with an explicit
    // length, because it would otherwise stop before that zero.
    for (const Bytes &record : {OldRecord(100000, std::string(100000, 'x')), OldRecord(3, std::string("ok\0", 3))})
        old.insert(old.end(), record.begin(), record.end());
    {
        // The older version applies to this block only. The damaged sections below were made by
        // the present writer and hold a picture size.
        ReadingVersion version(6262);
        DIAGRAM_MODEL model;
        EXPECT_EQ(Loaded(old, [&](Archive &ar) { ReadFreeObjects(ar, model.freeObjects); }), 0u);
        const std::vector<FREE_OBJECT *> objects = model.freeObjects.Objects();
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0]->GetText(), nullptr);
        EXPECT_STREQ(objects[1]->GetText(), "ok");
    }

    DIAGRAM_MODEL model;
    AddObject(model, RECT{0, 0, 50, 50})->SetPicture(EllipsePicture());
    const Bytes good = Section(model.freeObjects);
    // Offset of the first record's picture size: 4 bytes of count, 16 of rectangle, the
    // attributes, 4 of text length for an object without text, and one byte more. The picture's
    // own bytes start 4 further on.
    const size_t pictureSize = 4 + 16 + ITEM_ATTRIBUTES::STORED_SIZE + 4 + 1;
    Bytes notAPicture = good;
    notAPicture[pictureSize + 4] ^= 0xFF; // the header's record type
    Bytes hugePicture = good;
    PutInt32(hugePicture, pictureSize, 0x7FFFFFF0);
    Bytes hugeCount = good;
    PutInt32(hugeCount, 0, 0x7FFFFFFF);
    const Bytes cut(good.begin(), good.end() - 10);
    Bytes farLeft = good, hugeWidth = good; // the rectangle overflowed when drawn
    // The rectangle follows the count, so offset 4 is the left edge and offset 12 the width, here
    // 2,097,152. Such values are refused on reading, before anything is drawn.
    PutInt32(farLeft, 4, 2000000000);
    PutInt32(hugeWidth, 4 + 8, 0x00200000);

    DIAGRAM_MODEL read;
    // A picture that cannot be used costs only the picture: its size is intact, so the reader
    // still finds the end of the record and keeps the object.
    Loaded(notAPicture, [&](Archive &ar) { ReadFreeObjects(ar, read.freeObjects); });
    ASSERT_EQ(read.freeObjects.GetCount(), 1);
    EXPECT_EQ(read.freeObjects.Objects()[0]->GetPicture(), nullptr);
    for (const Bytes &damaged : {hugePicture, hugeCount, cut, farLeft, hugeWidth}) {
        DIAGRAM_MODEL none;
        EXPECT_THROW(Loaded(damaged, [&](Archive &ar) { ReadFreeObjects(ar, none.freeObjects); }), ArchiveException);
        // A section that fails leaves no object behind, not even those read before the damage was
        // met.
        EXPECT_EQ(none.freeObjects.GetCount(), 0);
    }
}

TEST(FreeObjectUndo, RestoresWhatEachActionChanged)
{
    DIAGRAM_MODEL model;
    FREE_OBJECT *object = AddObject(model, RECT{10, 20, 110, 60});
    object->SetText("before");
    object->Select(1);
    const auto record = [&](int action) {
        auto step = std::make_unique<UNDO_STEP>(&model.freeObjects);
        step->SetAction(action);
        return step;
    };
    // All three steps are made before the first change, so each holds the original state of its
    // part. The object is selected above because ResetSelectionSize works on the selection.
    auto text = record(UNDO_TEXT_CHANGED);
    auto look = record(UNDO_LOOK);
    auto size = record(UNDO_SIZES);
    object->SetText("after");
    object->attributes.fillColor = 3;
    model.freeObjects.ResetSelectionSize(SIZE{5, 6});
    text->Restore();
    look->Restore();
    size->Restore();
    EXPECT_STREQ(object->GetText(), "before");
    EXPECT_EQ(object->attributes.fillColor, COLOR_WHITE);
    EXPECT_EQ(object->GetRect(), (RECT{10, 20, 110, 60}));
}

TEST(FreeObjectUndo, InsertionsAndDeletions)
{
    DIAGRAM_MODEL model;
    FREE_OBJECT *keep = AddObject(model, RECT{0, 0, 10, 10});
    for (int i = 1; i <= 3; ++i)
        AddObject(model, RECT{i * 20, 0, i * 20 + 10, 10})->Select(1);
    // Undoing the insertion of three objects deletes those three.
    UNDO_STEP inserted(&model.freeObjects);
    inserted.SetAction(UNDO_CREATED);
    inserted.Restore();
    ASSERT_EQ(model.freeObjects.Objects(), std::vector<FREE_OBJECT *>{keep});

    // An embedded object deleted and brought back has an item of its own.
    auto *embedded = new FREE_OBJECT(std::make_unique<VT_OLECLT_ITEM>());
    embedded->GetOleItem()->storedData = {7};
    model.freeObjects.AddTail(embedded);
    embedded->Select(1);
    UNDO_STEP deleted(&model.freeObjects);
    deleted.SetAction(UNDO_DELETED);
    // The object and its item are gone before Restore runs, so the stored byte 7 found afterwards
    // must come from what the step kept for itself. The item brought back must be linked to the
    // new object.
    delete embedded;
    deleted.Restore();
    const std::vector<FREE_OBJECT *> objects = model.freeObjects.Objects();
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_NE(objects[1]->GetOleItem(), nullptr);
    EXPECT_EQ(objects[1]->GetOleItem()->storedData, std::vector<uint8_t>{7});
    EXPECT_EQ(objects[1]->GetOleItem()->GetLinkedObject(), objects[1]);
}

} // namespace
