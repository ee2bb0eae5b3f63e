#pragma once

#include "editing/SubOperation.h"
