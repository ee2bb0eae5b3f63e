#include "io/WordWriterTables.h"
