#pragma once

class TDoc;

// The document every command and enabling test works on: an override pushed for the span
// of a call, else the active document.
TDoc* GetCommandTargetDocument();
// Saves the current override and makes the document the override (nullptr means the
// active document). Pushes and pops pair strictly; prefer TCommandTargetScope.
void PushCommandTargetDocument(TDoc* doc);
void PopCommandTargetDocument();

// Puts the keyboard focus back into the document's window, when it has one.
void FocusDocumentWindow(TDoc& doc);

// Pushes the document for the life of the scope, so that an exception never leaves
// commands working on the wrong document.
class TCommandTargetScope
{
public:
    explicit TCommandTargetScope(TDoc* doc) { PushCommandTargetDocument(doc); }
    ~TCommandTargetScope() { PopCommandTargetDocument(); }
    TCommandTargetScope(const TCommandTargetScope&) = delete;
    TCommandTargetScope& operator=(const TCommandTargetScope&) = delete;
};
