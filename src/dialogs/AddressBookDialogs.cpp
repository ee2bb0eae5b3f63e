/*
 * Runs the address book dialogs for the rest of the program and installs them as the command
 * system's address book services. Each operation reads books from the address book folder when it
 * needs them. A book is written back only after its dialog ends with OK, and read or write
 * failures become error messages. One shared flag records whether the manager is running, so the
 * editor can hide its own way back to it.
 */
#include "dialogs/AddressBookDialogs.h"

#include "dialogs/AddressBookEditorDialog.h"
#include "dialogs/AddressBookEntryDialog.h"
#include "dialogs/AddressBookManagerDialog.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "output/AddressBookFolder.h"
#include "output/AddressBookServices.h"

#include <system_error>

namespace {

constexpr int32_t NewDeliveryAddressMessage = 13;

const char* const NoBooksQuestion =
    "No address books are currently available.\rCreating Address Books is easy with the "
    "Address Book Editor.\rWould you like to launch the Address Book Editor right now?";

// Shared by ShowAddressBookManager and AddressBookManagerOpen. It is true only while a manager
// dialog runs.
bool& ManagerOpen()
{
    static bool open = false;
    return open;
}

// Write failures come as std::system_error. The user sees the message, and the caller gets false
// instead of an exception.
bool WriteBookOrTell(const std::string& path, const std::vector<TEnvAddress>& addresses)
{
    try {
        WriteAddressBook(path, addresses);
        return true;
    } catch (const std::system_error& error) {
        ShowError(error.what());
        return false;
    }
}

// The document types an address's line ends as paragraph breaks: LF CR.
std::u16string DocumentLineEnds(const std::u16string& address)
{
    std::u16string text;
    const std::vector<std::u16string> lines = SplitTextLines(address);
    // The lines "A" and "B" become "A\n\rB": the break goes only between lines, never after the
    // last one.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += u"\n\r";
        text += lines[i];
    }
    return text;
}

class TAddressBookTable final : public TAddressBookServices
{
public:
    bool HasAddressBooks() const override { return true; }
    bool EnsureAddressBooks() override { return ::EnsureAddressBooks(); }
    bool ChooseAddresses(std::vector<std::u16string>& addresses) override
    {
        std::vector<TEnvAddress> chosen;
        // Asks for a multiple choice with no excluded book. On cancel the caller's vector is left
        // untouched.
        if (!::ChooseAddresses({}, chosen, TAddressChoice::Multiple))
            return false;
        addresses.clear();
        for (const TEnvAddress& address : chosen)
            addresses.push_back(DocumentLineEnds(address.Address));
        return true;
    }
    void ShowAddressBookManager() override { ::ShowAddressBookManager(); }
};

} // namespace

bool AddressBookManagerOpen()
{
    return ManagerOpen();
}

bool EnsureAddressBooks()
{
    const bool existed = !ListAddressBooks(AddressBookFolder()).empty();
    // The question is asked only when no book exists. The result still reports the state from
    // before any manager ran.
    if (!existed && MessageDialog(NoBooksQuestion, mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes)
        ShowAddressBookManager();
    return existed;
}

void ShowAddressBookManager()
{
    // The old value is saved and then restored when the function leaves, so the flag stays right
    // even if managers nest.
    const bool wasOpen = std::exchange(ManagerOpen(), true);
    const TScopeGuard restore([wasOpen] { ManagerOpen() = wasOpen; });
    TManageAddrBookFrm form(AddressBookFolder());
    form.exec();
}

bool EditAddressBook(const std::string& path)
{
    TEditAddrBookFrm form(TEditAddrBookFrm::TMode::Edit, AddressBookFolder(), path);
    if (form.exec() != mrOk)
        return false;
    return WriteBookOrTell(path, form.Addresses());
}

bool ChooseAddresses(const std::string& excludedBook, std::vector<TEnvAddress>& chosen,
                     TAddressChoice choice)
{
    TEnvelopeOptions& remembered = GetOptions().Internal.Envelopes;
    TEditAddrBookFrm form(choice == TAddressChoice::Multiple ? TEditAddrBookFrm::TMode::ChooseMany
                                                             : TEditAddrBookFrm::TMode::ChooseOne,
                          AddressBookFolder(), remembered.LastAddressBook, excludedBook,
                          Utf8ToWide(remembered.LastAddress));
    if (form.exec() != mrOk)
        return false;
    chosen = form.SelectedAddresses();
    // The book shown is remembered on every OK. The title is remembered only when exactly one
    // address was chosen, so choosing several leaves the last title as it was.
    remembered.LastAddressBook = form.ShownBook();
    if (chosen.size() == 1)
        remembered.LastAddress = WideToUtf8(chosen.front().Title);
    return true;
}

bool EditAddress(std::u16string& title, std::u16string& address, std::string& bookPath,
                 TBookChoice bookChoice)
{
    TEditAddrForm form(title, address, bookChoice, AddressBookFolder());
    if (form.exec() != mrOk)
        return false;
    title = form.Title();
    address = form.Address();
    // Only with the book choice shown does the form report a book; otherwise bookPath is left as
    // it came in.
    if (bookChoice == TBookChoice::Shown)
        bookPath = form.BookPath();
    return true;
}

void OfferToSaveNewAddress(const std::u16string& address)
{
    const std::string folder = AddressBookFolder();
    // An address that some book already holds is not offered again.
    if (AnyAddressBookHolds(folder, address))
        return;
    const std::string question = OptionalMessage(NewDeliveryAddressMessage).Text;
    if (MessageDialogOptional(FillPlaceholder(question, "%s", WideToUtf8(address)), mtConfirm,
                              NewDeliveryAddressMessage) != mrYes)
        return;
    if (!EnsureAddressBooks())
        return;
    std::u16string title;
    std::u16string edited = address;
    std::string book;
    // An empty book path means no book was chosen in the dialog, so there is nowhere to add the
    // address.
    if (!EditAddress(title, edited, book, TBookChoice::Shown) || book.empty())
        return;
    std::vector<TEnvAddress> addresses;
    try {
        ReadAddressBook(book, addresses);
    } catch (const std::system_error& error) {
        // Writing over a book that could not be read would lose it.
        ShowError(error.what());
        return;
    }
    // The whole book was read first, so it is written back with its existing entries plus the new
    // one.
    PlaceAddress(addresses, addresses.size(), { std::move(title), std::move(edited) });
    WriteBookOrTell(book, addresses);
}

TAddressBookDialogs::TAddressBookDialogs() : m_services(std::make_unique<TAddressBookTable>())
{
    // The services object lives as long as this object, and the destructor removes the pointer
    // before the object is freed.
    SetAddressBookServices(m_services.get());
}

TAddressBookDialogs::~TAddressBookDialogs()
{
    SetAddressBookServices(nullptr);
}
