#pragma once

#include "model/VarCommandParam.h"

#include <cstdint>

class TCommandManager;
class TDoc;

// The value commands that format the command-target document. The dispatcher of the value
// commands calls them once the command was found enabled.

// Asks the main window, when there is one, for a UI refresh at idle time.
void RequestMainFormUpdate();
// 209050: applies the style named by the text, offering to add it when the document has
// none of that name; with the Format Brush on, the brush takes the style instead.
void ApplyStyleByName(TCommandManager& manager, TDoc& doc, const std::string& name);
// 209150: gives the selected paragraphs the outline level (0-8, 9 body text) as one
// undoable step; none when nothing changes.
void ApplyOutlineLevel(TDoc& doc, int32_t level);
// 212100-212500: one font attribute from the parameter, on the selection or, with the
// Format Brush on, on the brush's copied font format.
void ApplyFontAttribute(TCommandManager& manager, TDoc& doc, int32_t commandId,
                        const TVarCommand_Param& param);
