#include "io/WordDocReader.h"

// Stand-in until the property lists are built.
size_t TWordDocReader::SprmLength(bool, const TCheckedBytes&, size_t) { return 0; }
TWordParProps TWordDocReader::BuildParagraphProps(const TCheckedBytes&) { return {}; }
TParFormat TWordDocReader::BuildStyleParFormat(const TCheckedBytes&, int32_t) { return UnsetParFormat(); }
TParFormat TWordDocReader::BuildListLevelParFormat(const TCheckedBytes&) { return UnsetParFormat(); }
TWordCharProps TWordDocReader::BuildCharProps(const TCheckedBytes&) { return {}; }
TWordSectionProps TWordDocReader::BuildSectionProps(const TCheckedBytes&) { return DefaultWordSectionProps(); }
void TWordDocReader::ApplyParSprms(TWordParProps&, const TCheckedBytes&, TWordSprmTarget) {}
void TWordDocReader::ApplyCharSprms(TWordCharProps&, const TCheckedBytes&) {}
void TWordDocReader::ApplySectionSprms(TWordSectionProps&, const TCheckedBytes&) {}
void TWordDocReader::ApplyPictureSprms(TWordPictureScale&, const TCheckedBytes&) {}
void TWordDocReader::LayOverWithToggles(TCharFormat&, const TCharFormat&, const TCharFormat&) {}
int32_t TWordDocReader::WordIndexColor(int32_t) { return ColorAuto; }
TWordParProps::TWordParProps() = default;
void TWordParProps::ClearTableValues() {}
