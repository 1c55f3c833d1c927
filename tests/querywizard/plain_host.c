/* A program without a toolkit of its own that uses the query wizard library
 * as any host may: loads it by its full path, reads a query file when one is
 * named (entry 4), runs the wizard (entry 2), destroys the query (entry 3),
 * unloads the library and goes on.
 *
 *   plain_host library [query.kmq]
 */
#include "querywizard/kelmodbc.h"
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    const KELMODBC_ENTRY_TABLE *table = (const KELMODBC_ENTRY_TABLE *)dlsym(library, KELMODBC_ENTRY_TABLE_SYMBOL);
    RUN_CAPTURE_WIZARD run = (RUN_CAPTURE_WIZARD)KelmOdbcEntry(table, KELMODBC_RUN_CAPTURE_WIZARD);
    LOAD_CAPTURE_QUERY load = (LOAD_CAPTURE_QUERY)KelmOdbcEntry(table, KELMODBC_LOAD_CAPTURE_QUERY);
    DESTROY_CAPTURE_QUERY destroy = (DESTROY_CAPTURE_QUERY)KelmOdbcEntry(table, KELMODBC_DESTROY_CAPTURE_QUERY);
    if (!run || !load || !destroy)
        return 2;
    int status = 0, flag = -1;
    QUERY_HANDLE query = NULL;
    if (argc > 2 && !(query = load(argv[2], &status))) {
        fprintf(stderr, "cannot read %s (status %d)\n", argv[2], status);
        return 3;
    }
    char *text = NULL;
    query = run(query, NULL, &text, &flag, &status, "Plain host");
    printf("status %d, %s\n", status, text ? "a text" : "no text");
    free(text);
    if (query)
        printf("destroyed %d\n", destroy(query));
    dlclose(library);
    printf("the host goes on\n");
    return 0;
}
