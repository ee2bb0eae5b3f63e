#pragma once

// Tests reach the private parts of the DOC reader through this friend. Each concern keeps
// its accessors in its own section.

#include "io/WordDocReader.h"

class TWordDocReaderProbe
{
public:
    explicit TWordDocReaderProbe(TWordDocReader& reader) : m_reader(reader) {}

    // --- property lists ------------------------------------------------------------------
    // --- end of property lists -----------------------------------------------------------

    // --- fonts, styles and lists ---------------------------------------------------------
    // --- end of fonts, styles and lists --------------------------------------------------

    // --- stories and characters ----------------------------------------------------------
    // --- end of stories and characters ---------------------------------------------------

    // --- fields and pictures -------------------------------------------------------------
    // --- end of fields and pictures ------------------------------------------------------

    // --- entry ---------------------------------------------------------------------------
    // --- end of entry --------------------------------------------------------------------

private:
    TWordDocReader& m_reader;
};
