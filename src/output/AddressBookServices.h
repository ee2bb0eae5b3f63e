#pragma once

#include "foundation/ServiceTable.h"

#include <string>
#include <vector>

// The address books that the insert commands draw on. Printing and publishing fill the
// table at start-up; until then the books are absent and every question is cancelled.
// Stand-in until the address books are built: absent.
class TAddressBookServices
{
public:
    virtual ~TAddressBookServices() = default;

    virtual bool HasAddressBooks() const { return false; }
    // True when an address book exists, after offering to create one when none does.
    virtual bool EnsureAddressBooks() { return false; }
    // Lets the user pick addresses, each a text of lines separated by line ends (byte
    // pair 10, 13); true on OK.
    virtual bool ChooseAddresses(std::vector<std::u16string>& /*addresses*/) { return false; }
    virtual void ShowAddressBookManager() {}
};

inline TAddressBookServices& GetAddressBookServices()
{
    return ServiceTable<TAddressBookServices>();
}

// nullptr puts back the absent address books.
inline void SetAddressBookServices(TAddressBookServices* services)
{
    SetServiceTable(services);
}
