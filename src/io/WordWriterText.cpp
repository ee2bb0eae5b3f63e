#include "io/WordWriterText.h"
