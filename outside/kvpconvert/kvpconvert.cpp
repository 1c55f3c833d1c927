// The process-file converter: called with the list of work files extracted
// from a process file (each path followed by "#"), it would turn each into
// a workbook in place. The inner tables of a process file are not read
// here: it says so and fails; the import then goes on without the tables'
// values and names them.
#include <cstdio>

int main(int argc, char **argv)
{
    std::fprintf(stderr, "%s: the tables of process files are not read\n", argc > 0 ? argv[0] : "kvpconvert");
    return 1;
}
