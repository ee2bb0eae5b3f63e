#include "editing/NoteSubOperations.h"
