// Opening a file into the program already running for this user: a second
// start with a file on its command line hands the file over the user's
// session bus and ends; the running program opens it. This stands in for
// the shell's DDE open. Only the session bus is used, so only the same
// user's programs can hand files over. The path goes over as its bytes, so
// a name in any encoding arrives as it was given.
#pragma once
#include <functional>
#include <string>

class ShellOpen {
public:
    using Opener = std::function<void(const std::string &path)>;

    // Asks the program serving the name to open the file (made absolute
    // first) and waits for its answer for as long as that program lives: 1
    // when it took the file over, 0 when it refused it or ended before it
    // answered, -1 at once when there is no session bus or no one serves
    // the name.
    static int HandOver(const std::string &service, const std::string &path);
    // Serves the name: a file handed over is answered at once and then given
    // to open, on the thread of the windows, so that whatever the opening
    // shows or asks stays with this program. False when there is no session
    // bus or the name is taken.
    static bool Serve(const std::string &service, Opener open);
    static void Stop();

    static constexpr const char *OBJECT_PATH = "/Shell";
    static constexpr const char *INTERFACE = "org.kestrova.Shell";
};
