#pragma once

#include <string>

// A document project: a small file that lists a set of documents. At most one is
// current at a time.
class TDocProject
{
public:
    // The project file's path.
    std::string FileName;
};

// Stand-in until document projects are built: no project is ever open (nullptr).
TDocProject* GetCurrentDocProject();
