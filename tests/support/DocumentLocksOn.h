#pragma once

#include "platform/DocumentLock.h"

// Documents opened while it lives are claimed, as in the program (the suites run without
// claims: see TestProcessFolders). For tests whose documents are their own files.
class DocumentLocksOn
{
public:
    DocumentLocksOn() { UseDocumentLocks(true); }
    ~DocumentLocksOn() { UseDocumentLocks(false); }
    DocumentLocksOn(const DocumentLocksOn&) = delete;
    DocumentLocksOn& operator=(const DocumentLocksOn&) = delete;
};
