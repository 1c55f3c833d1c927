// Gorva, the shape palette editor of the Kestrova suite.
#include "shape_editor_app.h"

int main(int argc, char **argv)
{
    SHAPE_EDITOR_APP app;
    return app.Main(argc, argv);
}
