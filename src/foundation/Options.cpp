/*
 * Holds the program's single options record, built when first requested.
 */
#include "foundation/Options.h"

TOptions& GetOptions()
{
    // A function-local static is built once on the first call, even across threads, and every
    // caller then gets the same record.
    static TOptions options;
    return options;
}
