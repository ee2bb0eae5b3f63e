#include "io/WordWriterSections.h"
