/*
 * Defines the shared reading version, which starts as the current one.
 */
#include "doc_file_version.h"

int32_t g_readingVersion = DOC_FILE_VERSION;
