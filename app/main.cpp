// Dorvin, the flowchart editor of the Kestrova suite.
#include "diagram_app.h"

int main(int argc, char **argv)
{
    DIAGRAM_APP app;
    return app.Main(argc, argv);
}
