// DorvinViewer, the read-only viewer of the Kestrova suite.
#include "viewer_app.h"

int main(int argc, char **argv)
{
    VIEWER_APP app;
    return app.Main(argc, argv);
}
