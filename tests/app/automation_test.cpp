// A script's view of Dorvin started with /Automation: a client on a private
// session bus drives the program through its objects. Run by its own test
// entry under dbus-run-session (KV_AUTOMATION_BUS set); skipped otherwise.
#include "common/outline_text.h"
#include "common/pdf_probe.h"
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "platform/ui/print_dc.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <gtest/gtest.h>

namespace {

const QString SERVICE = "org.kestrova.Dorvin";
const QString DOCUMENT = "org.kestrova.Dorvin.Document";

class AutomationBus : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("KV_AUTOMATION_BUS"))
            GTEST_SKIP() << "runs under dbus-run-session only";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.Path()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.File(".config")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(KV_DORVIN_PATH, {"/Automation"});
        ASSERT_TRUE(program.waitForStarted(10000));
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        for (int i = 0; i < 200 && !bus->isServiceRegistered(SERVICE); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(bus->isServiceRegistered(SERVICE));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // The method's answer; a failed call fails the test and answers nothing.
    QVariant Call(const QString &path, const QString &method, const QList<QVariant> &args = {},
                  const QString &interfaceName = DOCUMENT)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, path, interfaceName, method);
        call.setArguments(args);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method.toStdString() << ": "
                                                             << reply.errorMessage().toStdString();
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().front();
    }
    // The error text of a call that must fail; empty when it answered.
    std::string Refusal(const QString &path, const QString &method, const QList<QVariant> &args)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, path, DOCUMENT, method);
        call.setArguments(args);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
        return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage().toStdString() : std::string();
    }
    QString App(const QString &method)
    {
        return Call("/Application", method, {}, "org.kestrova.Dorvin.Application").value<QDBusObjectPath>().path();
    }
    // The sample flowchart saved and opened through a new document; doc is
    // the opened document's object.
    void OpenSample(QString &doc)
    {
        const std::string plan = files.File("orders.kvm");
        {
            VANTO_DOC document;
            ASSERT_TRUE(document.OnNewDocument());
            kvtest::TypeDiagram(document);
            ASSERT_TRUE(document.OnSaveDocument(plan.c_str()));
        }
        const QString opener = App("NewDocument");
        ASSERT_TRUE(Call(opener, "OpenDoc", {QString::fromStdString(plan)}).toBool());
        doc = App("ActiveDocument");
    }
    std::string Text(const QString &document, int position)
    {
        return Call(document, "GetBoxTextByID", {position}).toString().toStdString();
    }

    kvtest::TempFolder home, files;
    QProcess program;
};

// The box texts in outline order, and where the boxes stand.
std::vector<std::pair<std::string, POINT>> Boxes(VANTO_DOC &document)
{
    std::vector<std::pair<std::string, POINT>> boxes;
    for (OUTLINE_ITEM *line = document.model.outline.FirstLine(); line; line = line->NextLine())
        if (BOX *box = line->GetBox())
            boxes.emplace_back(box->GetText() ? box->GetText() : "", box->GetCenter());
    return boxes;
}

// A script opens a diagram, adds a step after the first one, names it,
// rebuilds, reads the texts back and saves: the file holds the diagram the
// same outline typed by hand gives.
TEST_F(AutomationBus, ScriptEditsAndSavesAsTheOutlineWould)
{
    const std::string plan = files.File("orders.kvm"), saved = files.File("edited.kvm");
    {
        VANTO_DOC document;
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document);
        ASSERT_TRUE(document.OnSaveDocument(plan.c_str()));
    }
    const QString opener = App("NewDocument");
    ASSERT_TRUE(opener.startsWith("/Document/"));
    EXPECT_TRUE(Call(opener, "OpenDoc", {QString::fromStdString(plan)}).toBool());
    const QString doc = App("ActiveDocument");
    ASSERT_NE(doc, opener);
    EXPECT_EQ(Text(doc, 0), ""); // the title line stands for no box
    EXPECT_EQ(Text(doc, 1), "Take the order");

    Call(doc, "SelectBoxByID", {1});
    EXPECT_EQ(Call(doc, "GetBoxID").toInt(), 1);
    Call(doc, "CreateNewItem");
    EXPECT_TRUE(Call(doc, "SetText", {QString("Check the stock")}).toBool());
    Call(doc, "RebuildDiagram");
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i)
        texts.push_back(Text(doc, i));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Take the order", "Check the stock", "In stock?",
                                               "(Yes) Ship it", "(No) Reorder", "Send the invoice", ""}));
    Call(doc, "FileSaveAsEx", {QString::fromStdString(saved)});
    ASSERT_TRUE(std::filesystem::exists(saved));

    // The same outline typed, saved and read back as the script's file is.
    const std::string byHand = files.File("typed.kvm");
    {
        VANTO_DOC document;
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document, "Orders\n"
                                      "  Take the order\n"
                                      "  Check the stock\n"
                                      "  In stock?\n"
                                      "    (Yes) Ship it\n"
                                      "    (No) Reorder\n"
                                      "  Send the invoice\n");
        ASSERT_TRUE(document.OnSaveDocument(byHand.c_str()));
    }
    VANTO_DOC scripted, typed;
    ASSERT_TRUE(scripted.OnOpenDocument(saved.c_str()));
    ASSERT_TRUE(typed.OnOpenDocument(byHand.c_str()));
    EXPECT_EQ(scripted.OutlineText(), typed.OutlineText());
    EXPECT_EQ(Boxes(scripted), Boxes(typed));

    Call(doc, "ExitApp");
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

// The tree navigation methods move the current box as the menu commands
// do: the flow's next step is its first child, the If's branches and the
// step after the If are siblings, and a move to a node that is not there
// leaves the box current.
TEST_F(AutomationBus, TreeNavigationMovesTheCurrentBox)
{
    QString doc;
    ASSERT_NO_FATAL_FAILURE(OpenSample(doc));
    Call(doc, "SelectBoxByID", {1});
    const struct {
        const char *method;
        int box; // the outline position of the current box afterwards
    } steps[] = {{"SelectParent", 1},      {"SelectFirstChild", 2},  {"SelectFirstChild", 3},
                 {"SelectPrevSibling", 3}, {"SelectNextSibling", 4}, {"SelectNextSibling", 5},
                 {"SelectPrevSibling", 4}, {"SelectPrevSibling", 3}, {"SelectParent", 2},
                 {"SelectParent", 1}};
    for (const auto &step : steps) {
        Call(doc, step.method);
        EXPECT_EQ(Call(doc, "GetBoxID").toInt(), step.box) << step.method;
    }
    Call(doc, "ExitApp");
    EXPECT_TRUE(program.waitForFinished(10000));
}

// Box ids and paths that name nothing give the failure value and change
// nothing: the diagram keeps its lines, the current box stays, no file is
// written. Arguments of the wrong type are refused by the bus.
TEST_F(AutomationBus, BadIdsAndPathsChangeNothing)
{
    QString doc;
    ASSERT_NO_FATAL_FAILURE(OpenSample(doc));
    Call(doc, "SelectBoxByID", {3});
    for (int bad : {-1, 6, 99}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Text(doc, bad), "");
        Call(doc, "SelectBoxByID", {bad});
        EXPECT_EQ(Call(doc, "GetBoxID").toInt(), 3);
        EXPECT_EQ(Call(doc, "SelectLine", {bad, 2}).toInt(), 0);
        EXPECT_FALSE(Call(doc, "ConnectBoxes", {1, bad}).toBool());
    }
    for (const std::string &path : {files.File("missing.kvm"), std::string("orders.kvm"), files.Path()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Call(doc, "OpenDoc", {QString::fromStdString(path)}).toBool());
        EXPECT_EQ(Text(doc, 1), "Take the order");
    }
    for (const std::string &path : {files.File("no/such/folder/out.kvm"), std::string("out.kvm"),
                                    files.File("out.gif"), files.File("out\n.kvm")}) {
        SCOPED_TRACE(path);
        // A refused path answers a failure that names it, never silence.
        const QString given = QString::fromStdString(path);
        for (const auto &[method, args] : {std::pair<QString, QList<QVariant>>{"FileSaveAs", {given}},
                                           {"FileSaveAsEx", {given}},
                                           {"SaveAsGraphics", {given, false}}})
            EXPECT_NE(Refusal(doc, method, args).find("was not saved"), std::string::npos) << method.toStdString();
    }
    QThread::msleep(200);
    Call(doc, "GetBoxID"); // the queued saves have run by the time this answers
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.Path()), {}), 1);
    // A registered raster type is saved, asking nothing.
    Call(doc, "SaveAsGraphics", {QString::fromStdString(files.File("shot.png")), false});
    QThread::msleep(200);
    Call(doc, "GetBoxID");
    EXPECT_TRUE(std::filesystem::exists(files.File("shot.png")));
    EXPECT_EQ(Text(doc, 2), "In stock?");
    EXPECT_EQ(Call(doc, "GetBoxID").toInt(), 3);

    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, doc, DOCUMENT, "GetBoxTextByID");
    call.setArguments({QString("1")});
    EXPECT_EQ(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ErrorMessage);
    call = QDBusMessage::createMethodCall(SERVICE, doc, DOCUMENT, "NoSuchMethod");
    EXPECT_EQ(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ErrorMessage);
}

// A text the diagram's code page cannot hold is refused with an error that
// names its characters, by every method that sets a text; the box keeps its
// text. The code page's own punctuation goes in and comes back whole.
TEST_F(AutomationBus, TextsTheCodePageCannotHoldAreRefused)
{
    QString doc;
    ASSERT_NO_FATAL_FAILURE(OpenSample(doc));
    Call(doc, "SelectBoxByID", {1});
    const QString tokyo = QString::fromUtf8("Ship to Tokyo 東京 café");
    for (const auto &[method, args] : {std::pair<QString, QList<QVariant>>{"SetText", {tokyo}},
                                       {"SetSelectedBoxText", {tokyo}},
                                       {"SetDiagramTitle", {tokyo}},
                                       {"SetGoToLineTextFirst", {1, 2, 0, tokyo}}}) {
        SCOPED_TRACE(method.toStdString());
        const std::string refusal = Refusal(doc, method, args);
        EXPECT_NE(refusal.find("東 (U+6771), 京 (U+4EAC)"), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find("U+00E9"), std::string::npos) << refusal; // é is kept
        EXPECT_EQ(Text(doc, 1), "Take the order");
    }
    const QString punctuation = QString::fromUtf8("Pay €5 – “now”…");
    EXPECT_TRUE(Call(doc, "SetText", {punctuation}).toBool());
    EXPECT_EQ(Call(doc, "GetBoxTextByID", {1}).toString(), punctuation);
}

// SaveAsHTML writes the pages and images straight into an existing folder,
// with no wizard and no log; arguments out of range write nothing.
TEST_F(AutomationBus, SaveAsHtmlWritesThePagesIntoTheFolder)
{
    const std::string plan = files.File("Orders.kvm"), site = files.File("site");
    {
        VANTO_DOC document;
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document);
        document.model.Boxes()[1]->SetAttachments("www.example.com&&&Web&&&");
        ASSERT_TRUE(document.OnSaveDocument(plan.c_str()));
    }
    std::filesystem::create_directory(site);
    const QString opener = App("NewDocument");
    ASSERT_TRUE(Call(opener, "OpenDoc", {QString::fromStdString(plan)}).toBool());
    const QString doc = App("ActiveDocument");
    const QString folder = QString::fromStdString(site);
    EXPECT_FALSE(Call(doc, "SaveAsHTML", {folder, false, false, false, 4, 75}).toBool());
    EXPECT_FALSE(Call(doc, "SaveAsHTML", {folder + "/none", false, false, false, 0, 75}).toBool());
    EXPECT_TRUE(std::filesystem::is_empty(site));
    EXPECT_TRUE(Call(doc, "SaveAsHTML", {folder, false, false, false, 0, 75}).toBool());
    std::set<std::string> written;
    for (const auto &entry : std::filesystem::directory_iterator(site))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"orders.jpg", "orders.html"}));
    std::ifstream page(site + "/orders.html");
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<IMG SRC=\"orders.jpg\""), std::string::npos);
    EXPECT_NE(text.find("HREF=\"http://www.example.com\""), std::string::npos);
}

// With no printer installed, a client's prints go into the PDF file beside
// the document: a long diagram fitted to one page, the outline's lines, and
// the diagram on the pages of its own layout, which kept its scaling.
TEST_F(AutomationBus, PrintsDiagramAndOutlineIntoPdfWithoutPrinter)
{
    if (PrintDC::HasPrinter())
        GTEST_SKIP() << "a printer is installed: the prints would go there";
    const std::string plan = files.File("orders.kvm"), pdf = files.File("orders.pdf");
    {
        std::string outline = kvtest::SAMPLE_FLOWCHART;
        for (int i = 1; i <= 30; ++i)
            outline += "  Step " + std::to_string(i) + "\n";
        VANTO_DOC document;
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document, outline);
        ASSERT_TRUE(document.OnSaveDocument(plan.c_str()));
    }
    const QString opener = App("NewDocument");
    ASSERT_TRUE(Call(opener, "OpenDoc", {QString::fromStdString(plan)}).toBool());
    const QString doc = App("ActiveDocument");

    EXPECT_EQ(Call(doc, "PrintDiagram", {true}).toInt(), 1);
    ASSERT_EQ(kvtest::PdfPageCount(pdf), 1);
    std::string text = kvtest::PdfPageText(pdf, 1);
    for (const char *box : {"Take the order", "In stock?", "Send the invoice", "Step 30"})
        EXPECT_NE(text.find(box), std::string::npos) << box << " in\n" << text;

    std::filesystem::remove(pdf);
    EXPECT_EQ(Call(doc, "PrintOutline").toInt(), 1);
    ASSERT_EQ(kvtest::PdfPageCount(pdf), 1);
    text = kvtest::PdfPageText(pdf, 1);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(1\s+Take the order\s+2\s+In stock\?)"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(4\s+\(No\) Reorder)"))) << text;

    std::filesystem::remove(pdf);
    EXPECT_EQ(Call(doc, "PrintDiagram", {false}).toInt(), 1);
    EXPECT_GT(kvtest::PdfPageCount(pdf), 1);
    Call(doc, "ExitApp");
    EXPECT_TRUE(program.waitForFinished(10000));
}

// The program serves until ExitApp: showing and hiding its window and
// closing its last document do not end it.
TEST_F(AutomationBus, ServesUntilExitApp)
{
    const QString doc = App("NewDocument");
    Call(doc, "SetVisible", {true});
    Call(doc, "SetVisible", {false});
    Call(doc, "Close");
    EXPECT_FALSE(program.waitForFinished(1000));
    const QString next = App("NewDocument");
    ASSERT_TRUE(next.startsWith("/Document/"));
    Call(next, "ExitApp");
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
