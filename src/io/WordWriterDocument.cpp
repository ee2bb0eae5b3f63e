#include "io/WordWriterDocument.h"
