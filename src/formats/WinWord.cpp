#include "formats/WinWord.h"

// Stand-in until the shared values are built.
TWordSectionProps UnsetWordSectionProps() { return {}; }
const TWordSectionProps& DefaultWordSectionProps() { static TWordSectionProps p; return p; }
void FillUnsetSectionValues(TWordSectionProps&) {}
const TWordCharExtras& DefaultWordCharExtras() { static TWordCharExtras e; return e; }
TWordCharExtras UnsetWordCharExtras() { return {}; }
TDateTime DttmToDateTime(uint32_t) { return 0; }
uint32_t DateTimeToDttm(TDateTime) { return 0; }
int32_t PageNumberFormatToWord(int32_t) { return 0; }
int32_t PageNumberFormatFromWord(int32_t) { return 0; }
uint8_t Word6OperandSize(uint8_t) { return 0; }
uint16_t Prm0PropertyCode(uint8_t) { return 0; }
