// A command whose handler runs out of memory ends with the program's
// message, and the program goes on.
#include "platform/ui/cmd_target.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include <gtest/gtest.h>
#include <new>

namespace {

// Sends two commands through one message map: the first handler throws std::bad_alloc, which must
// end in a message box and count as handled, and the second must then still run.
constexpr UINT ID_GREEDY = 40001, ID_MODEST = 40002;

class Greedy : public CmdTarget {
public:
    void OnGreedy() { throw std::bad_alloc(); }
    void OnModest() { ++modestRuns; }
    int modestRuns = 0;
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(Greedy, CmdTarget)
    MapCommand(ID_GREEDY, &Greedy::OnGreedy),
    MapCommand(ID_MODEST, &Greedy::OnModest),
KV_END_MESSAGE_MAP()

} // namespace

TEST(CommandMemory, ACommandOutOfMemoryIsReportedAndHandled)
{
    std::vector<std::string> messages;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        messages.push_back(request.text);
        return IDOK;
    });
    Greedy target;
    EXPECT_TRUE(target.OnCmdMsg(ID_GREEDY, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(messages, std::vector<std::string>{"The command could not be carried out."});
    EXPECT_TRUE(target.OnCmdMsg(ID_MODEST, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(target.modestRuns, 1);
    // The script holds a reference to the local messages vector, so it must be removed before the
    // test returns; a later message box would otherwise write to a destroyed object.
    SetMessageBoxScript({});
}
