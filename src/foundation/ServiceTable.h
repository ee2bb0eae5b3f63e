#pragma once

// A table of services that the user interface fills at start-up: a plain class whose
// virtual functions answer neutrally ("cancelled", "absent") until the user interface
// installs its own. One table per class.

// The installed table; nullptr while none is. Not owned.
template <class TServices>
TServices*& InstalledServiceTable()
{
    static TServices* services = nullptr;
    return services;
}

// The installed table, or the neutral one.
template <class TServices>
TServices& ServiceTable()
{
    static TServices neutral;
    TServices* services = InstalledServiceTable<TServices>();
    return services ? *services : neutral;
}

// nullptr puts back the neutral table.
template <class TServices>
void SetServiceTable(TServices* services)
{
    InstalledServiceTable<TServices>() = services;
}
