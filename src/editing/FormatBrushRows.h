#pragma once

class TCompoundFragment;
class TDoc;
struct TParFormatClipboard;

// Copies the properties of the rows and cells the brush picked up onto the rows and
// cells of the target, as one row-format step; nothing unless the target lies in one
// table.
void ApplyBrushTableRows(TDoc& doc, const TCompoundFragment& target,
                         const TParFormatClipboard& brush);
