#pragma once

class TDoc;

// docprobe spellcheck FILE: checks the document in the background to the end of its text,
// as the program does while the user works, and prints every marked word as
// "paragraph:offset word", a word of a language without spellchecker with " (none)" after
// it. The spellcheckers are those the program ships.
int PrintSpellcheckMarks(TDoc& doc);
