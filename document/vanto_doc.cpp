#include "vanto_doc.h"

KV_IMPLEMENT_DYNCREATE(VANTO_DOC, Document)

VANTO_DOC::VANTO_DOC() = default;

VANTO_DOC::~VANTO_DOC() = default;
