// Pictures, horizontal rules and text boxes of a DOCX package.

#include "io/DocxReader.h"
