// The font controls bound to a LOGFONT: the face list names a face once per
// script and sets the face and character set picked; the size field shows
// and stores points as heights and refuses sizes out of range; the style
// buttons follow and set the weight and style bytes.
#include "dialog_fixture.h"
#include "test_ids.h"
#include "dialogs/font_picker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/font_enum.h"
#include "platform/ui/pre_translate.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstring>

namespace {

void Key(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void SetFace(LOGFONT &font, const char *face, BYTE charset)
{
    std::memset(font.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfCharSet = charset;
}

class FontPickerTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        EnsureMessagePump(); // keys pass the windows' PreTranslateMessage
        SetFace(font, "Liberation Sans", ANSI_CHARSET);
        font.lfHeight = -16;
        font.lfWeight = 600;
        ASSERT_TRUE(page.Create(IDD_TEST_FONT, &frame));
        ASSERT_TRUE(picker.CreatePicker(&page));
        picker.SetFontRecord(&font);
        picker.Attach(&page);
    }
    void TearDown() override
    {
        page.DestroyWindow();
        DialogTest::TearDown();
    }
    std::string Shown(Window &control)
    {
        std::string text;
        control.GetWindowText(text);
        return text;
    }
    std::string Selected(ComboBox &combo)
    {
        std::string text;
        if (combo.GetCurSel() >= 0)
            combo.GetLBText(combo.GetCurSel(), text);
        return text;
    }
    // The user leaves the field: the focus goes to the edit box below.
    void Leave() { page.GetDlgItem(506)->SetFocus(); }

    LOGFONT font;
    Dialog page;
    FONT_PICKER picker;
};

// A height shows as points, a size typed or picked goes back as a height
// (MulDiv rounds 14.67 up), and a size out of range is refused with the
// message and the size the record holds shown again.
TEST_F(FontPickerTest, SizesAreShownAndStoredAsHeights)
{
    FONT_SIZE_COMBO &size = picker.GetSizeCombo();
    EXPECT_EQ(size.GetCount(), 16);
    EXPECT_EQ(Shown(size), "12");

    const struct {
        const char *typed;
        LONG height;
    } cases[] = {{"11", -15}, {"12", -16}, {"7", -9}, {"999", -1332}};
    for (const auto &c : cases) {
        size.SetFocus();
        size.SetWindowText(c.typed);
        Leave();
        EXPECT_EQ(font.lfHeight, c.height) << c.typed;
    }

    size.SetFocus();
    size.SetWindowText("0");
    Leave();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The number must be between 1 and 999.");
    EXPECT_EQ(font.lfHeight, -1332);
    EXPECT_EQ(Shown(size), "999");

    // Escape with the list closed puts the record's size back.
    size.SetFocus();
    size.SetWindowText("50");
    Key(size.Widget(), Qt::Key_Escape);
    EXPECT_EQ(Shown(size), "999");
    EXPECT_EQ(font.lfHeight, -1332);

    // Picked from the list by keyboard.
    size.SetCurSel(3);
    Key(size.Widget(), Qt::Key_Down);
    EXPECT_EQ(font.lfHeight, -16);

    // Three digits at most.
    size.SetWindowText("");
    for (const char *digit : {"1", "2", "3", "4"})
        Key(size.Widget(), Qt::Key_1 + (digit[0] - '1'), QString::fromLatin1(digit));
    EXPECT_EQ(Shown(size), "123");

    // A height of 0 or more shows 10 points and becomes -13.
    font.lfHeight = 0;
    picker.Refresh();
    EXPECT_EQ(Shown(size), "10");
    EXPECT_EQ(font.lfHeight, -13);
}

// A face in several scripts is listed once per script, named with it;
// picking one sets the face and its character set, and the record's set
// decides which item shows it.
TEST_F(FontPickerTest, AFaceInSeveralScriptsIsListedOncePerScript)
{
    FONT_NAME_COMBO &name = picker.GetNameCombo();
    const int cyrillic = name.FindStringExact(-1, "Liberation Sans (Cyrillic)");
    const int western = name.FindStringExact(-1, "Liberation Sans (Western)");
    ASSERT_NE(cyrillic, CB_ERR) << "Liberation Sans covers Cyrillic";
    ASSERT_NE(western, CB_ERR);
    EXPECT_EQ(name.FindStringExact(-1, "Liberation Sans"), CB_ERR);
    EXPECT_EQ(name.GetCurSel(), western);
    EXPECT_TRUE(name.GetEntry(western)->flags & FONT_NAME_COMBO::TRUETYPE_FACE);

    name.SetCurSel(cyrillic - 1);
    Key(name.Widget(), Qt::Key_Down);
    EXPECT_STREQ(font.lfFaceName, "Liberation Sans");
    EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET);

    SetFace(font, "Liberation Serif", GREEK_CHARSET);
    picker.Refresh();
    EXPECT_EQ(Selected(name), "Liberation Serif (Greek)");
    SetFace(font, "No Such Face", ANSI_CHARSET);
    picker.Refresh();
    EXPECT_EQ(Shown(name), "No Such Face");

    // A face typed in part is completed from the list when the user leaves.
    name.SetFocus();
    name.SetCurSel(-1);
    name.SetWindowText("Liberation Mo");
    Leave();
    EXPECT_STREQ(font.lfFaceName, "Liberation Mono");

    // Escape with the list closed puts the record's face back.
    name.SetFocus();
    name.SetWindowText("Nimbus");
    Key(name.Widget(), Qt::Key_Escape);
    EXPECT_STREQ(font.lfFaceName, "Liberation Mono");
    EXPECT_EQ(Shown(name).rfind("Liberation Mono", 0), 0u) << Shown(name) << " " << name.GetCurSel();
}

// Bold is checked only at weight 700; the buttons write the weight and the
// style bytes.
TEST_F(FontPickerTest, StyleButtonsFollowAndSetTheRecord)
{
    Button &bold = picker.GetStyleButton(0);
    Button &italic = picker.GetStyleButton(1);
    EXPECT_EQ(bold.GetCheck(), BST_UNCHECKED) << "weight 600 is not bold";
    bold.SendMessage(BM_CLICK);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    bold.SendMessage(BM_CLICK);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    italic.SendMessage(BM_CLICK);
    picker.GetStyleButton(3).SendMessage(BM_CLICK);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfStrikeOut, 1);
    EXPECT_EQ(font.lfUnderline, 0);

    font.lfWeight = FW_BOLD;
    font.lfItalic = 0;
    picker.Refresh();
    EXPECT_EQ(bold.GetCheck(), BST_CHECKED);
    EXPECT_EQ(italic.GetCheck(), BST_UNCHECKED);
}

} // namespace
