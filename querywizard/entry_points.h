// The library's entries 2 to 10 (see kelmodbc.h for what each one does and
// the table through which the shared library hands them out). No exception
// leaves any of them.
#pragma once
#include "kelmodbc.h"

QUERY_HANDLE RunCaptureWizard(QUERY_HANDLE query, void *parent, char **text, int *flag, int *status,
                              const char *appName);
int DestroyCaptureQuery(QUERY_HANDLE query);
QUERY_HANDLE LoadCaptureQuery(const char *path, int *status);
int SaveCaptureQuery(QUERY_HANDLE query, const char *path);
int ExpandQueryPrompts(const char *text, char **out, int mode);
int GetQuerySyntaxLength(QUERY_HANDLE query);
int GetQuerySyntax(QUERY_HANDLE query, char **out);
int SetQueryFlag(QUERY_HANDLE query, int unused);
void SetWizardAppName(const char *name);
