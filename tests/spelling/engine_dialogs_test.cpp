// The engine's own dialogs: the options written where the checks read them,
// the main dictionaries' status, and words added to and removed from a user
// word list reaching the sessions already open.
#include "outside/spelling/engine_dialogs.h"
#include "outside/spelling/ssce.h"
#include "platform/registry.h"
#include "platform/ui/control_messages.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Drives the spelling engine's own dialogs and watches their effect through Stops, which counts
// the words a check halts at. SetUp gives each test an empty temporary settings folder and names
// the registry tree before anything touches the engine. The two dialog tests open a session, build
// a dialog from its template and call its handlers directly. They check the same session before
// and after, so a change has to take hold without the session being opened again.
class EngineDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // The value is copied into a string because setenv may invalidate the pointer getenv
        // returned, and a null pointer is replaced by "" because std::string cannot be built from
        // null.
        savedConfig = std::getenv("KV_CONFIG_DIR") ? std::getenv("KV_CONFIG_DIR") : "";
        setenv("KV_CONFIG_DIR", settingsDir.path().toLocal8Bit().constData(), 1);
        ResetRegistryState();
        ASSERT_EQ(SSCE_SetRegTreeName("Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\SpellCheck"), 0);
    }
    void TearDown() override
    {
        ResetRegistryState();
        setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
    }
    // The stops of a check of the text, with Ignore at each.
    static int Stops(S16 session, std::string text)
    {
        const S16 block = SSCE_OpenBlock(session, text.data(), S32(text.size()), 1000, 1);
        char word[64], other[64];
        int stops = 0;
        // Errors are negative, so the sign is tested before the mask: a negative number has its
        // high bits set and could pass for an end-of-block result.
        for (S16 r = SSCE_CheckBlock(session, block, word, 64, other, 64); r >= 0 && !(r & SSCE_END_OF_BLOCK_RSLT);
             r = SSCE_CheckBlock(session, block, word, 64, other, 64)) {
            ++stops;
            SSCE_NextBlockWord(session, block);
        }
        SSCE_CloseBlock(session, block);
        return stops;
    }

    QTemporaryDir settingsDir;
    std::string savedConfig;
};

TEST_F(EngineDialogsTest, MainDictionariesSayWhetherTheSystemHasThem)
{
    EXPECT_EQ(MainDictionaryStatus("ssceam.tlx,xx_YY.dic,en_US.dic"),
              (std::vector<std::string>{"ssceam.tlx: en_US, installed",
                                        "xx_YY.dic: xx_YY, the system has no dictionary for this language",
                                        "en_US.dic: en_US, installed"}));
}

TEST_F(EngineDialogsTest, TheOptionsAreWrittenWhereTheChecksReadThem)
{
    const S16 session = SSCE_OpenSession();
    ASSERT_GT(SSCE_OpenLex(session, "en_US.dic", 0), 0);
    EXPECT_EQ(Stops(session, "KVXQ"), 0); // words in capitals pass by default

    SpellOptionsDialog dialog(nullptr);
    ASSERT_TRUE(dialog.CreateIndirect(dialog.Template()));
    EXPECT_EQ(dialog.IsDlgButtonChecked(SpellOptionsDialog::IDC_ALL_CAPS), UINT(BST_CHECKED));
    std::string status;
    dialog.GetDlgItemText(SpellOptionsDialog::IDC_DICTIONARIES, status);
    EXPECT_EQ(status, "en_US.dic: en_US, installed");
    dialog.CheckDlgButton(SpellOptionsDialog::IDC_ALL_CAPS, BST_UNCHECKED);
    dialog.OnOK();
    dialog.DestroyWindow();
    // The session was opened before the dialog, so the new stop shows that the option is read
    // after OnOK and not kept from SSCE_OpenSession.
    EXPECT_EQ(Stops(session, "KVXQ"), 1);
}

TEST_F(EngineDialogsTest, WordsAddedAndRemovedReachTheOpenSessions)
{
    const S16 session = SSCE_OpenSession();
    ASSERT_GT(SSCE_OpenLex(session, "en_US.dic", 0), 0);
    char folder[4096];
    ASSERT_EQ(SSCE_GetUserLexPath(folder, sizeof folder), 0);
    ASSERT_GT(SSCE_OpenLex(session, (std::string(folder) + "/user.tlx").c_str(), 0), 0);
    EXPECT_EQ(Stops(session, "Dorvinel"), 1);

    LexiconDialog dialog(nullptr);
    ASSERT_TRUE(dialog.CreateIndirect(dialog.Template()));
    // Two lexicons are open in the session, but the main dictionary is not among the paths offered
    // for editing.
    ASSERT_EQ(dialog.Paths().size(), 1u);
    dialog.SetDlgItemText(LexiconDialog::IDC_WORD, "Dorvinel");
    dialog.OnAddWord();
    EXPECT_EQ(Stops(session, "Dorvinel"), 0);

    // OnRemoveWord works on the selected row; the word just added is the only one in the fresh
    // list, so it is row 0.
    dialog.SendDlgItemMessage(LexiconDialog::IDC_WORDS, LB_SETCURSEL, 0, 0);
    dialog.OnRemoveWord();
    EXPECT_EQ(Stops(session, "Dorvinel"), 1);
    dialog.DestroyWindow();
}

} // namespace
