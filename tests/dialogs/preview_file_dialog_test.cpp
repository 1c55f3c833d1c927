// The file dialog whose name follows the chosen type, driven as the user
// would drive it: the built dialog, its name field and its child template.
#include "dialog_fixture.h"
#include "common/test_util.h"
#include "dialogs/preview_file_dialog.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <filesystem>
#include <fstream>

namespace {

// The Save As types: the document, the template, a workbook, the two
// metafiles and text.
const char *const SAVE_AS_FILTER = "Kestrova 5 Files (*.kvm)|*.kvm|"
                                   "Kestrova 5 Template Files (*.kvt)|*.kvt|"
                                   "Microsoft Excel Files (*.xls)|*.xls|"
                                   "Windows Metafiles (*.wmf)|*.wmf|"
                                   "Enhanced Metafiles (*.emf)|*.emf|"
                                   "ASCII Files (*.txt)|*.txt||";

bool SameFolder(const std::string &a, const std::string &b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

class PreviewFileDialogTest : public DialogTest {
protected:
    void TearDown() override
    {
        SetCommonDialogScript({});
        DialogTest::TearDown();
    }
    // Runs the dialog; the script sees it ready.
    static void Run(PREVIEW_FILE_DIALOG &dialog, std::function<void(PREVIEW_FILE_DIALOG &)> script)
    {
        SetCommonDialogScript([&](CommonDialog &shown) {
            script(static_cast<PREVIEW_FILE_DIALOG &>(shown));
            return static_cast<INT_PTR>(IDCANCEL);
        });
        dialog.DoModal();
    }
    static bool FilePerPageShown(PREVIEW_FILE_DIALOG &dialog)
    {
        Window *child = dialog.GetChildDialog();
        Window *box = child ? child->GetDlgItem(PREVIEW_FILE_DIALOG::IDC_FILE_PER_PAGE) : nullptr;
        return box && (box->GetStyle() & WS_VISIBLE);
    }
};

// Save As with the document's name: a metafile type gives the name its
// extension and shows "Output File per Page"; back to the document type
// hides it again. A name the user typed keeps its stem.
TEST_F(PreviewFileDialogTest, TheNameFollowsTheChosenType)
{
    PREVIEW_FILE_DIALOG dialog(FALSE, "kvm", "Orders.kvm", OFN_OVERWRITEPROMPT | OFN_ENABLETEMPLATE, SAVE_AS_FILTER,
                               &frame);
    dialog.childTemplateId = PREVIEW_FILE_DIALOG::IDD_SAVE_AS_EXTRA;
    dialog.lastNonMetafileIndex = 6;
    Run(dialog, [](PREVIEW_FILE_DIALOG &d) {
        EXPECT_FALSE(FilePerPageShown(d));
        d.ChooseType(4);
        EXPECT_EQ(d.GetControlText(IDC_FILE_NAME_FIELD), "Orders.wmf");
        EXPECT_EQ(d.GetTypeExtension(), ".wmf");
        EXPECT_TRUE(FilePerPageShown(d));
        d.ChooseType(1);
        EXPECT_EQ(d.GetControlText(IDC_FILE_NAME_FIELD), "Orders.kvm");
        EXPECT_FALSE(FilePerPageShown(d));
        d.SetControlText(IDC_FILE_NAME_FIELD, "march");
        d.ChooseType(6);
        EXPECT_EQ(d.GetControlText(IDC_FILE_NAME_FIELD), "march.txt");
    });
}

// The check box keeps what the user chose while the metafile types come and go.
TEST_F(PreviewFileDialogTest, OutputFilePerPageIsKept)
{
    PREVIEW_FILE_DIALOG dialog(FALSE, "kvm", "Orders.kvm", OFN_ENABLETEMPLATE, SAVE_AS_FILTER, &frame);
    dialog.childTemplateId = PREVIEW_FILE_DIALOG::IDD_SAVE_AS_EXTRA;
    Run(dialog, [](PREVIEW_FILE_DIALOG &d) {
        d.ChooseType(5);
        d.GetChildDialog()->SendDlgItemMessage(PREVIEW_FILE_DIALOG::IDC_FILE_PER_PAGE, BM_CLICK);
        d.ChooseType(1);
        d.ChooseType(4);
        EXPECT_EQ(d.GetChildDialog()->IsDlgButtonChecked(PREVIEW_FILE_DIALOG::IDC_FILE_PER_PAGE), BST_CHECKED);
    });
    EXPECT_EQ(dialog.outputFilePerPage, 1);
}

// The template type goes to the templates folder; another type comes back
// to the folder the dialog started in.
TEST_F(PreviewFileDialogTest, TheTemplateTypeVisitsTheTemplatesFolder)
{
    kvtest::TempFolder templates;
    settings.GetPreferences().directories.folders[3] = templates.Path(); // the diagram templates' slot
    PREVIEW_FILE_DIALOG dialog(FALSE, "kvm", "Orders.kvm", 0, SAVE_AS_FILTER, &frame);
    Run(dialog, [&templates](PREVIEW_FILE_DIALOG &d) {
        const std::string start = d.GetCurrentFolder();
        EXPECT_TRUE(SameFolder(start, d.startingFolder));
        d.ChooseType(2);
        EXPECT_TRUE(SameFolder(d.GetCurrentFolder(), templates.Path())) << d.GetCurrentFolder();
        EXPECT_EQ(d.GetControlText(IDC_FILE_NAME_FIELD), "Orders.kvt");
        d.ChooseType(1);
        EXPECT_TRUE(SameFolder(d.GetCurrentFolder(), start)) << d.GetCurrentFolder();
    });
}

// An Open dialog starts without a name: a type change changes neither the
// name field nor the folder.
TEST_F(PreviewFileDialogTest, AnOpenDialogKeepsNameAndFolder)
{
    kvtest::TempFolder templates;
    settings.GetPreferences().directories.folders[3] = templates.Path();
    PREVIEW_FILE_DIALOG dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, SAVE_AS_FILTER, &frame);
    Run(dialog, [](PREVIEW_FILE_DIALOG &d) {
        const std::string start = d.GetCurrentFolder();
        d.ChooseType(2);
        d.ChooseType(4);
        EXPECT_EQ(d.GetControlText(IDC_FILE_NAME_FIELD), "");
        EXPECT_TRUE(SameFolder(d.GetCurrentFolder(), start));
        EXPECT_EQ(d.filterIndex, 4);
    });
}

// Once the folder is listed, every column of the file list is as wide as
// its texts, and the name column is the widest.
TEST_F(PreviewFileDialogTest, TheFileListColumnsShowTheirTexts)
{
    kvtest::TempFolder folder;
    for (const char *name : {"quarterly order placement review of the northern region.kvm", "a.kvm", "customer onboarding flow.kvm"}) {
        std::ofstream file(folder.File(name), std::ios::binary);
        file << std::string(16384, 'x');
    }
    PREVIEW_FILE_DIALOG dialog(TRUE, "kvm", nullptr, OFN_FILEMUSTEXIST, "Kestrova 5 Files (*.kvm)|*.kvm||", &frame);
    dialog.initialFolder = folder.Path();
    Run(dialog, [](PREVIEW_FILE_DIALOG &) {
        QFileDialog *shown = nullptr;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *files = qobject_cast<QFileDialog *>(widget))
                shown = files;
        ASSERT_NE(shown, nullptr);
        shown->setViewMode(QFileDialog::Detail);
        shown->show();
        auto *view = shown->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QHeaderView *header = view->header();
        const QAbstractItemView *items = view; // the contents' widths
        // Columns left narrow (as a saved layout may leave them) widen
        // once the folder is listed.
        for (int column = 0; column < header->count(); ++column)
            header->resizeSection(column, 20);
        // The folder is listed on a thread of the toolkit: wait for the fit.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 && (view->model()->rowCount(view->rootIndex()) < 3 ||
                                          header->sectionSize(0) < items->sizeHintForColumn(0)))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(view->model()->rowCount(view->rootIndex()), 3);
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column)) {
                EXPECT_GE(header->sectionSize(column), items->sizeHintForColumn(column)) << "column " << column;
                EXPECT_GE(header->sectionSize(0), header->sectionSize(column)) << "column " << column;
            }
        shown->hide();
    });
}

} // namespace
