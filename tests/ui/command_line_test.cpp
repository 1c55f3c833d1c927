// The command line's switches and file name, by table.
#include "platform/ui/command_line.h"
#include <gtest/gtest.h>

namespace {

// Feeds argument lists to ParseCommandLine and compares the command, file name, flags and printer
// name it leaves in a CommandLineInfo. Each row is one argument list with the result expected.
struct Case {
    std::vector<std::string> arguments;
    CommandLineInfo::ShellCommand command;
    std::string fileName;
    bool embedded, automated, splash;
    std::string printer = {};
};

TEST(CommandLineTest, SwitchesAndFileNames)
{
    using C = CommandLineInfo;
    // Without a file name the command stays FileNew; a name makes it FileOpen unless a switch has
    // chosen another command, as /p does. The splash screen is dropped only for the embedded and
    // automated starts.
    const Case cases[] = {
        {{}, C::FileNew, "", false, false, true},
        {{"plan.kvm"}, C::FileOpen, "plan.kvm", false, false, true},
        {{"/home/me/plan.kvm"}, C::FileOpen, "/home/me/plan.kvm", false, false, true}, // a path, not a switch
        {{"/Embedding"}, C::FileNew, "", true, false, false},
        {{"-automation"}, C::FileNew, "", false, true, false},
        {{"/p", "plan.kvm"}, C::FilePrint, "plan.kvm", false, false, true},
        {{"/pt", "plan.kvm", "Office", "drv", "port"}, C::FilePrintTo, "plan.kvm", false, false, true, "Office"},
        {{"/dde"}, C::FileDDE, "", false, false, true},
        {{"/Unregserver"}, C::AppUnregister, "", false, false, true},
        {{"-UNREGISTER"}, C::AppUnregister, "", false, false, true},
        {{"/nonsense", "x.kvm"}, C::FileOpen, "x.kvm", false, false, true}, // unknown switches are ignored
        // After '-' only the switches: any other word names a file.
        {{"-odd name.txt"}, C::FileOpen, "-odd name.txt", false, false, true},
        {{"/p", "-p.kvm"}, C::FilePrint, "-p.kvm", false, false, true},
    };
    for (const Case &c : cases) {
        CommandLineInfo info;
        // A fresh info for each row keeps one row's switches from reaching the next.
        ParseCommandLine(info, c.arguments);
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(info.shellCommand, c.command) << label;
        EXPECT_EQ(info.fileName, c.fileName) << label;
        // The cast compares truth values only, so the flag's own type does not matter.
        EXPECT_EQ(static_cast<bool>(info.runEmbedded), c.embedded) << label;
        EXPECT_EQ(static_cast<bool>(info.runAutomated), c.automated) << label;
        EXPECT_EQ(static_cast<bool>(info.showSplash), c.splash) << label;
        EXPECT_EQ(info.printerName, c.printer) << label;
    }
}

} // namespace
