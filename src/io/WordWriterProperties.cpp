#include "io/WordWriterProperties.h"
