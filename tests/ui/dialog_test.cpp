// Dialogs from the sample template: modal loops ended by posted commands,
// controls by id and their messages, data exchange with validation, dialog
// units, Enter and Escape, and scripted message boxes.
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_box_window.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/pre_translate.h"
#include "sample_ids.h"
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SampleDialog : public Dialog {
public:
    SampleDialog() : Dialog(IDD_SAMPLE) {}

    std::string name = "first";
    int count = 3;
    int show = 1;
    int radio = 2;
    int kind = 1;
    UINT postOnInit = 0; // a command the dialog posts itself as soon as it opens
    std::vector<int> notifications;

    BOOL OnInitDialog() override
    {
        for (const char *text : {"alpha", "beta", "gamma"})
            SendDlgItemMessage(IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessage(IDC_SPIN, UDM_SETRANGE, 0, MAKELPARAM(10, 0));
        Dialog::OnInitDialog();
        if (postOnInit)
            PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(postOnInit), BN_CLICKED));
        return TRUE;
    }

    void DoDataExchange(DataExchange *dx) override
    {
        ExchangeText(dx, IDC_NAME, name);
        ExchangeText(dx, IDC_COUNT, count);
        ValidateMinMax(dx, count, 0, 10);
        ExchangeCheck(dx, IDC_SHOW, show);
        ExchangeRadio(dx, IDC_RADIO_A, radio);
        ExchangeComboIndex(dx, IDC_KIND, kind);
    }

    void OnShowClicked() { notifications.push_back(BN_CLICKED); }
    void OnNameChanged() { notifications.push_back(EN_CHANGE); }
    void OnSpin(NMHDR *header, LRESULT *result)
    {
        *result = reinterpret_cast<NMUPDOWN *>(header)->iPos + reinterpret_cast<NMUPDOWN *>(header)->iDelta == 5;
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(SampleDialog, Dialog)
    MapControl(BN_CLICKED, IDC_SHOW, &SampleDialog::OnShowClicked),
    MapControl(EN_CHANGE, IDC_NAME, &SampleDialog::OnNameChanged),
    MapNotify(UDN_DELTAPOS, IDC_SPIN, &SampleDialog::OnSpin),
KV_END_MESSAGE_MAP()

class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            boxes.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxScript({}); }

    std::vector<std::string> boxes;
};

TEST_F(DialogTest, ModalDialogEndsWithThePostedCommandAndSavesItsData)
{
    SampleDialog dialog;
    dialog.postOnInit = IDOK;
    dialog.name = "kept";
    dialog.kind = 2;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(IsWindow(dialog.GetSafeHwnd()));
    EXPECT_EQ(dialog.name, "kept"); // shown, then saved back unchanged
    EXPECT_EQ(dialog.kind, 2);
    EXPECT_EQ(dialog.radio, 2);

    SampleDialog cancelled;
    cancelled.postOnInit = IDCANCEL;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(ModalDepth(), 0);
}

TEST_F(DialogTest, ControlsAnswerTheirMessagesById)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    EXPECT_NE(dynamic_cast<Edit *>(dialog.GetDlgItem(IDC_NAME)), nullptr);
    EXPECT_NE(dynamic_cast<SpinButton *>(dialog.GetDlgItem(IDC_SPIN)), nullptr);

    dialog.SetDlgItemText(IDC_NAME, "Zo\xEB");
    std::string text;
    dialog.GetDlgItemText(IDC_NAME, text);
    EXPECT_EQ(text, "Zo\xEB");
    dialog.SendDlgItemMessage(IDC_NAME, EM_SETSEL, 1, 3);
    DWORD start = 0, end = 0;
    dialog.SendDlgItemMessage(IDC_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);

    BOOL translated = FALSE;
    dialog.SetDlgItemText(IDC_COUNT, " 12x");
    dialog.GetDlgItemInt(IDC_COUNT, &translated);
    EXPECT_FALSE(translated);
    dialog.SetDlgItemInt(IDC_COUNT, static_cast<UINT>(-4));
    EXPECT_EQ(static_cast<int>(dialog.GetDlgItemInt(IDC_COUNT, &translated)), -4);
    EXPECT_TRUE(translated);

    // The combo box keeps insertion order, data, and the program's selection.
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_KIND, CB_GETCOUNT), 3);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_KIND, CB_SETCURSEL, 7), CB_ERR);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_KIND, CB_GETCURSEL), CB_ERR);
    dialog.SendDlgItemMessage(IDC_KIND, CB_SETCURSEL, 2);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_KIND, CB_GETCURSEL), 2);
    char item[16];
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_KIND, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item)), 4);
    EXPECT_STREQ(item, "beta");
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_KIND, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>("GAMMA")), 2);

    // Radio buttons: one checked per group; an automatic one clears its group when clicked.
    dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_B);
    EXPECT_EQ(dialog.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), static_cast<int>(IDC_RADIO_B));
    dialog.SendDlgItemMessage(IDC_RADIO_C, BM_CLICK);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_B), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_C), BST_CHECKED);

    // Clicks and edits notify the dialog; setting a check does not.
    dialog.notifications.clear();
    dialog.CheckDlgButton(IDC_SHOW, BST_UNCHECKED);
    dialog.SendDlgItemMessage(IDC_SHOW, BM_CLICK);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_SHOW), BST_CHECKED);
    dialog.SetDlgItemText(IDC_NAME, "again");
    EXPECT_EQ(dialog.notifications, (std::vector<int>{BN_CLICKED, EN_CHANGE}));
    dialog.DestroyWindow();
}

TEST_F(DialogTest, UpDownControlShowsItsPositionInItsBuddy)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    auto *spin = dynamic_cast<SpinButton *>(dialog.GetDlgItem(IDC_SPIN));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetBuddy(), dialog.GetDlgItem(IDC_COUNT)); // the control before it
    spin->SetPos(3);
    std::string text;
    dialog.GetDlgItemText(IDC_COUNT, text);
    EXPECT_EQ(text, "3");
    spin->Step(+1);
    EXPECT_EQ(spin->GetPos32(), 4);
    spin->Step(+1); // the dialog refuses the step to 5
    EXPECT_EQ(spin->GetPos32(), 4);
    dialog.SetDlgItemText(IDC_COUNT, "9");
    EXPECT_EQ(LOWORD(spin->GetPos()), 9); // the buddy's text is read back
    dialog.SetDlgItemText(IDC_COUNT, "nine");
    EXPECT_NE(HIWORD(spin->GetPos()), 0);
    spin->SetPos(50);
    EXPECT_EQ(spin->GetPos32(), 10); // held within the range
    dialog.DestroyWindow();
}

TEST_F(DialogTest, DataExchangeValidatesAndPointsAtTheBadControl)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    dialog.SetDlgItemText(IDC_NAME, "second");
    dialog.SetDlgItemText(IDC_COUNT, "42");
    dialog.show = 5;
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Please enter a whole number from 0 to 10.");
    EXPECT_EQ(Window::GetFocus(), dialog.GetDlgItem(IDC_COUNT));
    EXPECT_EQ(dialog.name, "second");
    EXPECT_EQ(dialog.count, 42); // stored, then found out of range:
    EXPECT_EQ(dialog.show, 5);   // the exchange stopped there

    dialog.SetDlgItemText(IDC_COUNT, "7");
    dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_A);
    dialog.SendDlgItemMessage(IDC_KIND, CB_SETCURSEL, 0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.count, 7);
    EXPECT_EQ(dialog.radio, 0);
    EXPECT_EQ(dialog.kind, 0);
    dialog.DestroyWindow();
}

TEST_F(DialogTest, DialogUnitsFollowTheTemplateFont)
{
    struct Case {
        int points;
        DialogBaseUnits units;
    };
    for (const Case &c : {Case{8, {6, 12}}, Case{9, {7, 14}}, Case{10, {8, 15}}}) {
        const DialogBaseUnits units = ComputeDialogBaseUnits(DialogLogFont("MS Sans Serif", c.points));
        EXPECT_EQ(units.x, c.units.x) << c.points;
        EXPECT_EQ(units.y, c.units.y) << c.points;
    }
    // Quarters across, eighths down, rounded as MulDiv rounds.
    EXPECT_EQ(DialogUnitsToPixels(RECT{40, 7, 120, 21}, DialogBaseUnits{6, 12}), (RECT{60, 11, 180, 32}));

    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    RECT name;
    dialog.GetDlgItem(IDC_NAME)->GetWindowRect(&name);
    dialog.ScreenToClient(&name);
    EXPECT_EQ(name, (RECT{60, 11, 180, 32}));
    RECT client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client, (RECT{0, 0, 300, 180})); // the template's 200 x 120
    dialog.DestroyWindow();
}

TEST_F(DialogTest, EnterAndEscapeBecomeTheDefaultButtonAndCancel)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    dialog.ShowWindow(SW_SHOW);
    MSG key;
    key.hwnd = dialog.GetDlgItem(IDC_NAME)->GetSafeHwnd();
    key.message = WM_KEYDOWN;
    key.wParam = VK_ESCAPE;
    EXPECT_TRUE(PreTranslate(&key));
    EXPECT_FALSE(dialog.IsWindowVisible()); // OnCancel ended (hid) the modeless dialog

    dialog.ShowWindow(SW_SHOW);
    dialog.SetDlgItemText(IDC_COUNT, "11");
    key.wParam = VK_RETURN;
    EXPECT_TRUE(PreTranslate(&key)); // IDOK: OnOK fails validation and stays
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(boxes.size(), 1u);
    dialog.DestroyWindow();
}

TEST_F(DialogTest, MessageBoxesTakeTheirTextFromTheStringTable)
{
    std::vector<MessageBoxRequest> requests;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        requests.push_back(request);
        return IDNO;
    });
    EXPECT_EQ(AppMessageBox(IDS_GREETING, MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "Hello\nThere");
    EXPECT_EQ(requests[0].type, MB_YESNO | MB_ICONQUESTION);
    // Unscripted boxes on the offscreen platform answer their default button at once.
    SetMessageBoxScript({});
    EXPECT_EQ(AppMessageBox("?", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_OKCANCEL), IDOK);
}

// Escape pressed in the box once it is up.
void PressEscapeInTheModalBox(int triesLeft = 100)
{
    QTimer::singleShot(10, [triesLeft] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else if (triesLeft > 0) {
            PressEscapeInTheModalBox(triesLeft - 1);
        }
    });
}

// Escape in a box on the screen answers Cancel, also with No beside it;
// a box of Yes and No alone it answers No.
TEST_F(DialogTest, EscapeInAMessageBoxIsCancel)
{
    const std::pair<UINT, int> cases[] = {{MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL}, {MB_OKCANCEL, IDCANCEL},
                                          {MB_YESNO, IDNO}};
    for (auto [type, answer] : cases) {
        MessageBoxRequest request;
        request.text = "Save changes to order.kvm?";
        request.type = type;
        PressEscapeInTheModalBox();
        EXPECT_EQ(ShowMessageBoxWindow(request), answer) << type;
    }
}

} // namespace

namespace {

// A dialog that hands its first control to an object of its own while it
// initialises, as a page does with the edit of a spinner.
class SubclassingDialog : public SampleDialog {
public:
    BOOL OnInitDialog() override
    {
        SampleDialog::OnInitDialog();
        nameEdit.SubclassWindow(GetDlgItem(IDC_NAME)->GetSafeHwnd());
        return TRUE;
    }
    Edit nameEdit;
};

TEST_F(DialogTest, TheFirstControlMayChangeHandsWhileTheDialogInitialises)
{
    SubclassingDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    EXPECT_EQ(dialog.GetDlgItem(IDC_NAME), &dialog.nameEdit);
    dialog.DestroyWindow();
}

} // namespace

// A button of the picture style shows its picture alone once it has one, as
// the platform's buttons do, while its text stays its window text; other
// buttons show both.
TEST_F(DialogTest, PictureButtonsShowTheirPictureAlone)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    Button plain, picture;
    ASSERT_TRUE(plain.Create("Curved", BS_PUSHBUTTON | WS_VISIBLE, RECT{0, 0, 40, 20}, &dialog, 901));
    ASSERT_TRUE(picture.Create("Curved", BS_PUSHBUTTON | BS_BITMAP | WS_VISIBLE, RECT{0, 30, 40, 50}, &dialog, 902));
    auto shown = [](Button &button) { return qobject_cast<QAbstractButton *>(button.Widget())->text().toStdString(); };
    EXPECT_EQ(shown(picture), "Curved") << "no picture yet";
    for (Button *button : {&plain, &picture})
        button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, IDR_SAMPLE);
    EXPECT_EQ(shown(plain), "Curved");
    EXPECT_EQ(shown(picture), "");
    picture.SetWindowText("Slanted");
    EXPECT_EQ(shown(picture), "");
    std::string text;
    picture.GetWindowText(text);
    EXPECT_EQ(text, "Slanted");
}
