// Explorer-style file dialogs: the toolkit's non-native file dialog, with
// the notifications of the system's explorer dialog (the dialog is ready,
// the type changed, the folder changed), the name field by its control id,
// and a child template's controls below the dialog's own. Being our own,
// the dialog behaves the same under every desktop.
#include "common_dialogs.h"
#include "common_dialogs_qt.h"
#include "dialog.h"
#include "message_loop.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace {

// The child template's dialog: its controls report to the file dialog, and
// Enter and Escape belong to the file dialog.
class FileDialogChild : public Dialog {
public:
    FileDialogChild(FileDialog &owner, QFileDialog &host) : files(owner), dialog(host) {}

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT id = LOWORD(wParam);
        if (id != IDOK && id != IDCANCEL)
            files.OnChildCommand(id, HIWORD(wParam));
        return Dialog::OnCommand(wParam, lParam);
    }
    BOOL PreTranslateMessage(MSG *) override { return FALSE; }
    void OnOK() override { static_cast<QDialog &>(dialog).accept(); }
    void OnCancel() override { static_cast<QDialog &>(dialog).reject(); }

private:
    FileDialog &files;
    QFileDialog &dialog;
};

// The first pattern's extension: ".wmf" of "*.wmf;*.emf"; empty for "*.*".
QString FirstExtension(const std::string &patterns)
{
    const std::string first = patterns.substr(0, patterns.find(';'));
    if (first.size() < 3 || first[0] != '*' || first[1] != '.' || first.find_first_of("*?", 2) != std::string::npos)
        return {};
    return AnsiToQString(first.substr(2));
}

// The columns after the name as wide as their texts and headings; the
// name column is as wide as its names, and takes the rest of the list.
// When the columns need more than the list has, the dialog widens (as far
// as the screen allows) to show them all.
void FitColumns(QTreeView *view)
{
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    int others = 0;
    for (int column = 1; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) {
            view->resizeColumnToContents(column);
            others += header->sectionSize(column);
        }
    view->resizeColumnToContents(0);
    const int room = view->viewport()->width();
    header->resizeSection(0, std::max(header->sectionSize(0), room - others));
    const int missing = header->length() - room;
    QWidget *dialog = view->window();
    if (missing <= 0 || !dialog->screen())
        return;
    const int widest = dialog->screen()->availableGeometry().width() - (dialog->frameGeometry().width() - dialog->width());
    dialog->resize(std::max(dialog->width(), std::min(widest, dialog->width() + missing)), dialog->height());
}

} // namespace

void FitFileListColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!view || !model)
        return;
    // The rows of a listed folder are laid out after the notice; the fit
    // waits for them.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view,
                     [view](const QString &) { QTimer::singleShot(0, view, [view]() { FitColumns(view); }); });
}

struct FileDialog::Explorer {
    QFileDialog *dialog = nullptr;
    QLineEdit *nameField = nullptr;
    QComboBox *typeCombo = nullptr;
    std::unique_ptr<FileDialogChild> child;
    QStringList names;
};

INT_PTR FileDialog::RunExplorer()
{
    QFileDialog dialog(CommonDialogParent(parent), AnsiToQString(title), AnsiToQString(initialFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(openFile ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(!openFile ? QFileDialog::AnyFile
                       : (flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                        : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    Explorer session;
    session.dialog = &dialog;
    session.names = NameFiltersOf(*this);
    if (!session.names.isEmpty()) {
        dialog.setNameFilters(session.names);
        filterIndex = std::clamp(filterIndex, 1, static_cast<int>(session.names.size()));
        dialog.selectNameFilter(session.names.value(filterIndex - 1));
    }
    if (!defaultExtension.empty())
        dialog.setDefaultSuffix(AnsiToQString(defaultExtension));
    if (!fileName.empty())
        dialog.selectFile(AnsiToQString(fileName));
    FitFileListColumns(dialog);
    session.nameField = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    session.typeCombo = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));

    DialogTemplate childTemplate;
    if ((flags & OFN_ENABLETEMPLATE) && childTemplateId && LoadDialogTemplate(childTemplateId, childTemplate)) {
        // Made as a window of its own, then placed in the dialog below its fields.
        childTemplate.style = (childTemplate.style & ~(WS_CHILD | WS_VISIBLE | WS_CAPTION)) | WS_POPUP;
        session.child = std::make_unique<FileDialogChild>(*this, dialog);
        if (session.child->CreateIndirect(childTemplate, nullptr)) {
            QWidget *widget = session.child->Widget();
            widget->setParent(&dialog, Qt::Widget);
            widget->setMinimumSize(widget->size());
            if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
                grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
            else if (dialog.layout())
                dialog.layout()->addWidget(widget);
            widget->show();
        } else {
            session.child.reset();
        }
    }

    explorer = &session;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this](const QString &chosen) {
        const int index = static_cast<int>(explorer->names.indexOf(chosen)) + 1;
        if (index <= 0)
            return;
        filterIndex = index;
        const auto types = Filters();
        if (!openFile && index <= static_cast<int>(types.size()))
            if (const QString extension = FirstExtension(types[static_cast<size_t>(index - 1)].second); !extension.isEmpty())
                explorer->dialog->setDefaultSuffix(extension);
        OnTypeChange();
    });
    if (auto *model = dialog.findChild<QFileSystemModel *>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog, [this](const QString &) { OnFolderChange(); });
    OnInitDone();
    OnFolderChange();

    INT_PTR result = IDCANCEL;
    const INT_PTR scripted = Scripted();
    if (scripted != -2) {
        result = scripted;
        if (result == IDOK && !paths.empty())
            fileName = paths.front();
    } else {
        ModalScope modal;
        if (dialog.exec() == QDialog::Accepted) {
            paths.clear();
            for (const QString &file : dialog.selectedFiles())
                paths.push_back(QStringToAnsi(file));
            filterIndex = static_cast<int>(session.names.indexOf(dialog.selectedNameFilter())) + 1;
            if (!paths.empty())
                fileName = paths.front();
            result = paths.empty() ? IDCANCEL : IDOK;
        }
    }
    if (session.child && session.child->GetSafeHwnd()) {
        // The toolkit's dialog goes with this scope: the child window first.
        session.child->Widget()->setParent(nullptr);
        session.child->DestroyWindow();
    }
    explorer = nullptr;
    return result;
}

Window *FileDialog::GetChildDialog() const
{
    return explorer && explorer->child ? explorer->child.get() : nullptr;
}

void FileDialog::SetControlText(int id, const char *text)
{
    if (explorer && explorer->nameField && id == IDC_FILE_NAME_FIELD)
        explorer->nameField->setText(AnsiToQString(text ? text : ""));
    else if (Window *child = GetChildDialog())
        child->SetDlgItemText(id, text);
}

std::string FileDialog::GetControlText(int id) const
{
    if (explorer && explorer->nameField && id == IDC_FILE_NAME_FIELD)
        return QStringToAnsi(explorer->nameField->text());
    std::string text;
    if (Window *child = GetChildDialog())
        child->GetDlgItemText(id, text);
    return text;
}

void FileDialog::GoToFolder(const std::string &folder)
{
    if (explorer)
        explorer->dialog->setDirectory(AnsiToQString(folder));
}

std::string FileDialog::GetCurrentFolder() const
{
    return explorer ? QStringToAnsi(explorer->dialog->directory().absolutePath()) : std::string();
}

// What the type list does when the user picks an entry.
void FileDialog::ChooseType(int index)
{
    if (!explorer || index < 1 || index > explorer->names.size())
        return;
    const QString name = explorer->names.value(index - 1);
    if (QComboBox *combo = explorer->typeCombo) {
        combo->setCurrentIndex(index - 1);
        emit combo->activated(index - 1);
        emit combo->textActivated(combo->itemText(index - 1));
    } else {
        explorer->dialog->selectNameFilter(name);
        emit explorer->dialog->filterSelected(name);
    }
}

void FileDialog::EnterFolder(const std::string &folder)
{
    GoToFolder(folder);
}
