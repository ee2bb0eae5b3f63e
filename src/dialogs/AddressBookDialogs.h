#pragma once

#include "output/AddressBook.h"

#include <memory>
#include <string>
#include <vector>

class TAddressBookServices;

// The address books as the user meets them: the manager, the editor (which also serves to
// choose addresses), the dialog for one address and the offer to keep a new delivery
// address. Each dialog reads the books when it needs them; nothing is kept between them.

enum class TAddressChoice
{
    Single,
    Multiple,
};

enum class TBookChoice
{
    Hidden,
    Shown,
};

// Whether the manager is open: the editor then offers no way back to it, so that the two
// do not open each other.
bool AddressBookManagerOpen();

// True when a book exists; when none does, offers to open the manager first (the answer
// still says whether one existed before).
bool EnsureAddressBooks();
// Runs the manager modally.
void ShowAddressBookManager();
// Runs the editor on the book; on OK the book is written. False when cancelled or when the
// book could not be written (the user was told).
bool EditAddressBook(const std::string& path);
// Lets the user choose addresses from a book other than the excluded one, starting with the
// book chosen from last; on OK the chosen addresses in list order.
bool ChooseAddresses(const std::string& excludedBook, std::vector<TEnvAddress>& chosen,
                     TAddressChoice choice);
// The dialog for one address: an empty title makes it "New Address". With the book choice
// shown, bookPath receives the chosen book.
bool EditAddress(std::u16string& title, std::u16string& address, std::string& bookPath,
                 TBookChoice bookChoice);
// After an envelope for one addressee: when no book holds the address, offers to add it to
// one.
void OfferToSaveNewAddress(const std::u16string& address);

// The address books in the command system's service table: made and installed at start-up;
// the destructor takes them back.
class TAddressBookDialogs
{
public:
    TAddressBookDialogs();
    ~TAddressBookDialogs();
    TAddressBookDialogs(const TAddressBookDialogs&) = delete;
    TAddressBookDialogs& operator=(const TAddressBookDialogs&) = delete;

private:
    std::unique_ptr<TAddressBookServices> m_services;
};
