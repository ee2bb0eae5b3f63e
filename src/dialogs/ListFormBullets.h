#pragma once

class TDoc;
struct TListLevel;

// The bullet choosers of the list format dialog, which the list commands use as well.

// "&Symbol...": the level's bullet becomes the chosen character of the chosen font.
bool ChooseBulletSymbol(TListLevel& level);
// "&Picture...": the level's bullet becomes a picture file, registered in the document.
bool ChooseBulletPicture(TListLevel& level, TDoc& doc);
