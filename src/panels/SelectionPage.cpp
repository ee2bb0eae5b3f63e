#include "panels/SelectionPage.h"
