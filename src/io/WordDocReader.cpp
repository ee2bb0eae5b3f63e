// The entry of the DOC reader: streams, the file header, the order of the reading steps,
// the document properties and the summary texts.

#include "io/WordDocReader.h"

#include "io/OpenState.h"
#include "model/Doc.h"

// Stand-in until the entry is built.
TWordDocReader::TWordDocReader(TOpenState& state, TWordStreams& streams)
    : m_state(state), m_doc(state.Doc), m_streams(streams)
{}

TWordDocReader::~TWordDocReader() = default;

bool TWordDocReader::Read()
{
    return false;
}

bool ReadWordFib(const TCheckedBytes&, TWordFib&)
{
    return false;
}

bool ReadWordDoc(TOpenState&)
{
    return false;
}

bool ReadWordStreams(TOpenState&, TWordStreams&)
{
    return false;
}
