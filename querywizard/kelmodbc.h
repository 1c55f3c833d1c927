/* The interface of the query wizard library, libkelmodbc.so, for the programs
 * that load it.
 *
 * The library exports its entries by number, 2 to 10, and nothing by name:
 * the one exported symbol is the entry table KelmOdbcEntries, whose slot n
 * holds entry n (slots 0 and 1 are empty). A caller loads the library by its
 * full path in the program folder, looks the table up with dlsym, checks
 * count, takes the slot it needs and casts it back to that entry's type:
 *
 *     void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
 *     const KELMODBC_ENTRY_TABLE *table =
 *         (const KELMODBC_ENTRY_TABLE *)dlsym(library, KELMODBC_ENTRY_TABLE_SYMBOL);
 *     RUN_CAPTURE_WIZARD run = (RUN_CAPTURE_WIZARD)KelmOdbcEntry(table, KELMODBC_RUN_CAPTURE_WIZARD);
 *
 * Texts handed out through a char** are allocated with malloc; the caller
 * owns them and releases them with free. Query handles stay the library's
 * until entry 3 destroys them or the library is unloaded. Texts are
 * Windows-1252 bytes. Every entry runs on the caller's user-interface thread.
 */
#ifndef KELMODBC_H
#define KELMODBC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The status codes of the entries. */
enum QUERY_STATUS {
    QUERY_STATUS_OK = 0,
    QUERY_STATUS_NO_PROMPT = 1,       /* entry 6 only: the text held no prompt call */
    QUERY_STATUS_CANCELLED = -2,      /* the user cancelled the wizard or a prompt */
    QUERY_STATUS_BAD_HANDLE = -3,     /* the handle is not a live query object */
    QUERY_STATUS_NO_MEMORY = -4,      /* out of memory for the returned text */
    QUERY_STATUS_BAD_ARGUMENT = -7,   /* a null text or path */
    QUERY_STATUS_PROMPT_FAILED = -8,  /* run-time prompt resolution failed */
    QUERY_STATUS_NOT_AVAILABLE = -9   /* this build of the library cannot do it yet */
};

typedef void *QUERY_HANDLE;

/* 2: runs the wizard modally on a new query (null handle) or an earlier one
 * and returns the query handle (a handle that is no query comes back with
 * status -3). parent is the caller's main window or null. Finish: status 0,
 * *text the command text with its prompts resolved, a line feed and the
 * variable labels; *flag 1 when the text is handed over as it is, 0 when it
 * carries the password warning and "Execute.". Cancel: status -2 and no
 * text; a prompt that failed: -8. After either the query keeps its
 * connection and nothing chosen. A host without a windowing toolkit of its
 * own gets one made by the library; where no screen can show the wizard
 * the status is -9, no text, and the query handle (or null) comes back. */
typedef QUERY_HANDLE (*RUN_CAPTURE_WIZARD)(QUERY_HANDLE query, void *parent, char **text, int *flag, int *status,
                                           const char *appName);
/* 3: destroys a query object: 0, or -3. */
typedef int (*DESTROY_CAPTURE_QUERY)(QUERY_HANDLE query);
/* 4: reads a query file into a new query object (opening at the last
 * step); status 0. A null path, or a file that cannot be read, is not a
 * query file or is damaged, gives null and status -7 (the user is told why). */
typedef QUERY_HANDLE (*LOAD_CAPTURE_QUERY)(const char *path, int *status);
/* 5: writes a query object to a query file, replacing the file only when
 * the new one is complete: 0, -3, or -7 for a null path or a file that
 * cannot be written (the user is told why). */
typedef int (*SAVE_CAPTURE_QUERY)(QUERY_HANDLE query, const char *path);
/* 6: replaces the run-time prompt calls in a text by their values; mode 1
 * asks the user, 0 takes the defaults. Returns 1 (no call), 0, -2, -4, -7
 * or -8; *out receives the text, or null. */
typedef int (*EXPAND_QUERY_PROMPTS)(const char *text, char **out, int mode);
/* 7: length of the query's command text (no prompts resolved, no labels), or -3. */
typedef int (*GET_QUERY_SYNTAX_LENGTH)(QUERY_HANDLE query);
/* 8: the query's command text with prompts resolved, a line feed and the
 * variable labels; returns its length, or -3 or -8. */
typedef int (*GET_QUERY_SYNTAX)(QUERY_HANDLE query, char **out);
/* 9: sets the query's flag word to 1: 0, or -3. */
typedef int (*SET_QUERY_FLAG)(QUERY_HANDLE query, int unused);
/* 10: the caller's application name, used as the caption of the library's messages. */
typedef void (*SET_WIZARD_APP_NAME)(const char *name);

enum KELMODBC_ENTRY_NUMBER {
    KELMODBC_RUN_CAPTURE_WIZARD = 2,
    KELMODBC_DESTROY_CAPTURE_QUERY = 3,
    KELMODBC_LOAD_CAPTURE_QUERY = 4,
    KELMODBC_SAVE_CAPTURE_QUERY = 5,
    KELMODBC_EXPAND_QUERY_PROMPTS = 6,
    KELMODBC_GET_QUERY_SYNTAX_LENGTH = 7,
    KELMODBC_GET_QUERY_SYNTAX = 8,
    KELMODBC_SET_QUERY_FLAG = 9,
    KELMODBC_SET_WIZARD_APP_NAME = 10
};

#define KELMODBC_ENTRY_TABLE_SYMBOL "KelmOdbcEntries"
#define KELMODBC_ENTRY_SLOTS 11

typedef void (*KELMODBC_ENTRY)(void);

typedef struct KELMODBC_ENTRY_TABLE {
    uint32_t count; /* number of slots that follow */
    KELMODBC_ENTRY entries[KELMODBC_ENTRY_SLOTS];
} KELMODBC_ENTRY_TABLE;

/* Entry n of the table, or null when the table has no such entry. */
static inline KELMODBC_ENTRY KelmOdbcEntry(const KELMODBC_ENTRY_TABLE *table, unsigned number)
{
    if (!table || number >= table->count || number >= KELMODBC_ENTRY_SLOTS)
        return NULL;
    return table->entries[number];
}

#ifdef __cplusplus
}
#endif

#endif /* KELMODBC_H */
