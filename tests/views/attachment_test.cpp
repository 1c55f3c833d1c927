// The attachments of a box in its context menu and the commands that open
// them, with the process start replaced by a recorder: what would run is an
// argument list, never a command line for a shell.
#include "views/attachment_launcher.h"
#include "views/attachment_menu.h"
#include "model/box.h"
#include "common/test_util.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

class AttachmentTest : public testing::Test {
protected:
    void SetUp() override
    {
        ATTACHMENT_LAUNCHER::SetSpawn([this](const std::vector<std::string> &arguments) {
            runs.push_back(arguments);
            return true;
        });
        ATTACHMENT_LAUNCHER::SetConfirm([this](const std::string &program) {
            asked.push_back(program);
            return allowPrograms;
        });
        SetAttachmentErrorDisplay([this](int code, const char *caption) { errors.emplace_back(code, caption); });
    }
    void TearDown() override
    {
        ATTACHMENT_LAUNCHER::SetSpawn(nullptr);
        ATTACHMENT_LAUNCHER::SetConfirm(nullptr);
        SetAttachmentErrorDisplay(nullptr);
    }
    std::string MakeFile(const std::string &name, bool executable)
    {
        const std::string path = folder.File(name);
        std::ofstream(path) << "x";
        chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }

    kvtest::TempFolder folder;
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> asked;
    std::vector<std::pair<int, std::string>> errors;
    bool allowPrograms = false;
};

// A context menu whose first popup ends with the attachments submenu.
struct ContextMenu {
    ContextMenu()
    {
        menu.CreateMenu();
        popup.CreatePopupMenu();
        attachments.CreatePopupMenu();
        attachments.AppendMenu(MF_STRING, ID_LAUNCH_DEFAULT, "Launch");
        popup.AppendMenu(MF_STRING, 100, "Cut");
        popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(attachments.Detach()), "Attachments");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "Box");
    }
    Menu *Submenu() { return menu.GetSubMenu(0)->GetSubMenu(1); }
    Menu menu, popup, attachments;
};

} // namespace

TEST_F(AttachmentTest, MenuListsFiveEntriesThenMore)
{
    BOX box("Step");
    box.SetAttachments("a&&&&&&First&&&;b&&&&&&&&&#;c;d;e;f;g;");
    ContextMenu context;
    ATTACHMENT_MENU(&context.menu, &box);
    Menu *submenu = context.Submenu();
    ASSERT_EQ(submenu->GetMenuItemCount(), 6);
    std::string text;
    submenu->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "First");
    submenu->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "b");
    EXPECT_EQ(submenu->GetMenuItemID(0), ID_LAUNCH_FIRST);
    EXPECT_EQ(submenu->GetMenuItemID(4), ID_LAUNCH_LAST);
    EXPECT_EQ(submenu->GetMenuItemID(5), ID_LAUNCH_MORE);
    EXPECT_TRUE(submenu->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(submenu->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);
}

// Only what can be opened is offered, under its own text: a script address
// is left out and never run; a web address shows itself, its "&" kept.
TEST_F(AttachmentTest, MenuOffersOnlyWhatOpensByItsOwnText)
{
    BOX box("Step");
    box.SetAttachments("javascript:alert(1)&&&&&&Run me&&&;"
                       "https://example.com/a?x=1&y=2&&&&&&&&&#;"
                       "data:text/html,hi&&&&&&&&&;"
                       "www.example.com:8080&&&&&&&&&;");
    ContextMenu context;
    ATTACHMENT_MENU(&context.menu, &box);
    Menu *submenu = context.Submenu();
    ASSERT_EQ(submenu->GetMenuItemCount(), 2);
    std::string text;
    submenu->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "https://example.com/a?x=1&&y=2"); // shown with one "&"
    EXPECT_EQ(submenu->GetMenuItemID(0), ID_LAUNCH_FIRST + 1);
    EXPECT_TRUE(submenu->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);
    submenu->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "www.example.com:8080");
    EXPECT_EQ(submenu->GetMenuItemID(1), ID_LAUNCH_FIRST + 3);

    for (UINT command : {ID_LAUNCH_FIRST, ID_LAUNCH_FIRST + 2})
        ATTACHMENT_COMMAND(command, &box, nullptr);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(errors.size(), 2u);
    ATTACHMENT_COMMAND(ID_LAUNCH_DEFAULT, &box, nullptr);
    const std::vector<std::vector<std::string>> expected{{"xdg-open", "https://example.com/a?x=1&y=2"}};
    EXPECT_EQ(runs, expected);
    for (const char *target : {"/home/ann/plan.kvm", "plan.kvm", "c:\\plans\\a.kvm", "mailto:ann@example.com",
                               "FILE:///tmp/a", "ftp.example.com"})
        EXPECT_TRUE(ATTACHMENT_LAUNCHER::CanOpen(target)) << target;
    for (const char *target : {"javascript:x()", "JavaScript:x()", "vbscript:x", "data:,x", "  ", ""})
        EXPECT_FALSE(ATTACHMENT_LAUNCHER::CanOpen(target)) << target;
}

TEST_F(AttachmentTest, TargetsOpenThroughTheDesktopOpenerAsOneArgument)
{
    const std::string document = MakeFile("plan $(touch x) | y.txt", false);
    BOX box("Step");
    box.SetAttachments(("www.example.com&&&&&&&&&;" + document + "&&&--quiet&&&Plan&&&#;").c_str());
    ATTACHMENT_COMMAND(ID_LAUNCH_FIRST, &box, nullptr);
    ATTACHMENT_COMMAND(ID_LAUNCH_DEFAULT, &box, nullptr);
    const std::vector<std::vector<std::string>> expected{{"xdg-open", "http://www.example.com"},
                                                         {"xdg-open", document}};
    EXPECT_EQ(runs, expected);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AttachmentTest, AProgramRunsOnlyWhenTheUserConfirmsItsWholeCommand)
{
    const std::string program = MakeFile("tool", true);
    BOX box("Step");
    box.SetAttachments((program + "&&&-a \"two words\" $(x)&&&Open the report&&&;").c_str());
    ATTACHMENT_COMMAND(ID_LAUNCH_FIRST, &box, nullptr);
    EXPECT_TRUE(runs.empty());
    allowPrograms = true;
    ATTACHMENT_COMMAND(ID_LAUNCH_FIRST, &box, nullptr);
    ASSERT_EQ(asked.size(), 2u);
    for (const std::string &question : asked)
        EXPECT_NE(question.find(program + " -a \"two words\" $(x)"), std::string::npos) << question;
    const std::vector<std::vector<std::string>> expected{{program, "-a", "two words", "$(x)"}};
    EXPECT_EQ(runs, expected);
}

// A folder named like a web host holds local files; only the start of a
// target makes it an address.
TEST_F(AttachmentTest, AFileInAFolderNamedLikeAHostOpensAsAFile)
{
    ASSERT_EQ(mkdir(folder.File("www.example").c_str(), 0700), 0);
    const std::string document = MakeFile("www.example/plan.txt", false);
    ATTACHMENT_LAUNCHER::Open(document, "", "");
    const std::vector<std::vector<std::string>> expected{{"xdg-open", document}};
    EXPECT_EQ(runs, expected);
}

// Web and mail addresses and local documents go to the opener unasked; a
// program, a local file that is no document (the program that opens it may
// run it) and a file address naming one are asked about first, in words
// that say what will happen. A relative target is found in the diagram's
// folder, never in the current one. Nothing reaches the opener in a form it
// could read as an option.
TEST_F(AttachmentTest, OnlyAddressesAndDocumentsOpenUnasked)
{
    const std::string dash = MakeFile("-x.txt", false);
    const std::string jar = MakeFile("tool.jar", false);
    const std::string entry = MakeFile("x.desktop", false);
    const std::string spaced = MakeFile("my plan.pdf", false);
    kvtest::TempFolder elsewhere;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    std::ofstream(elsewhere.File("cwd.txt")) << "x";
    const std::string spacedAddress = "file://" + folder.Path() + "/my%20plan.pdf";
    const struct {
        std::string target;
        const char *says; // a word of the question; null: nothing asked
        std::vector<std::string> run;
    } cases[] = {
        {"https://example.com/a", nullptr, {"xdg-open", "https://example.com/a"}},
        {"ftp://example.com/f", nullptr, {"xdg-open", "ftp://example.com/f"}},
        {"mailto:ann@example.org", nullptr, {"xdg-open", "mailto:ann@example.org"}},
        {"ftp.example.com", nullptr, {"xdg-open", "ftp://ftp.example.com"}},
        {"file:///usr/bin/env", "/usr/bin/env --quiet", {"/usr/bin/env", "--quiet"}},
        {"FILE://localhost" + entry, "not a document", {"xdg-open", entry}},
        {spacedAddress, nullptr, {"xdg-open", spaced}},
        {"-x.txt", nullptr, {"xdg-open", dash}},
        {"tool.jar", "not a document", {"xdg-open", jar}},
        {entry, "not a document", {"xdg-open", entry}},
        {"cwd.txt", nullptr, {}}, // not in the diagram's folder: not found
    };
    for (const auto &c : cases) {
        for (const bool allow : {false, true}) {
            runs.clear(), asked.clear();
            allowPrograms = allow;
            ATTACHMENT_LAUNCHER::Open(c.target, "--quiet", folder.Path());
            ASSERT_EQ(asked.size(), c.says ? 1u : 0u) << c.target;
            if (c.says) {
                EXPECT_NE(asked[0].find(c.says), std::string::npos) << asked[0];
                EXPECT_EQ(asked[0].find("is a program"), std::string::npos) << asked[0];
            }
            const bool opens = !c.run.empty() && (!c.says || allow);
            ASSERT_EQ(runs.size(), opens ? 1u : 0u) << c.target;
            if (opens)
                EXPECT_EQ(runs[0], c.run) << c.target;
        }
    }
    // A diagram never saved has no folder: a relative target is not found.
    runs.clear();
    EXPECT_EQ(ATTACHMENT_LAUNCHER::Open("-x.txt", "", ""), ATTACHMENT_LAUNCHER::FILE_NOT_FOUND);
    EXPECT_TRUE(runs.empty());
    std::filesystem::current_path(before);
}

TEST_F(AttachmentTest, MissingFileShowsNotFoundWithTheTargetAsCaption)
{
    BOX box("Step");
    box.SetAttachments("/no/such/file.doc&&&&&&&&&;");
    ATTACHMENT_COMMAND(ID_LAUNCH_FIRST, &box, nullptr);
    ATTACHMENT_COMMAND(ID_LAUNCH_FIRST + 3, &box, nullptr); // no such entry: nothing
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, 2);
    EXPECT_EQ(errors[0].second, "/no/such/file.doc");
    EXPECT_TRUE(runs.empty());
}

TEST_F(AttachmentTest, BoxWithoutAttachmentsOrDefaultDoesNothing)
{
    BOX bare("Step"), noDefault("Step");
    noDefault.SetAttachments("www.example.com&&&&&&&&&;");
    ContextMenu context;
    ATTACHMENT_MENU(&context.menu, &bare);
    EXPECT_EQ(context.Submenu()->GetMenuItemCount(), 1);
    ATTACHMENT_COMMAND(ID_LAUNCH_DEFAULT, &bare, nullptr);
    ATTACHMENT_COMMAND(ID_LAUNCH_FIRST, &bare, nullptr);
    ATTACHMENT_COMMAND(ID_LAUNCH_DEFAULT, &noDefault, nullptr);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(errors.empty());
}
