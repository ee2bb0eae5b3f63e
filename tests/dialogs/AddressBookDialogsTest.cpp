/*
 * Tests the address book dialogs. It covers the manager listing, creating and deleting books, the
 * editor adding, modifying, deleting and importing addresses, the chooser mode, the single-address
 * form, and the services that tie them to the insert command. The fixture isolates user folders,
 * makes the book folder and clears recorded messages, and Book writes a book file under that
 * folder. Message boxes are recorded instead of shown, with their answer preset through Answer().
 * Prompts that would open further dialogs are replaced by lambdas assigned to the forms' hook
 * members. Modal dialogs opened by the services are driven by zero-delay timers that find the
 * active modal widget.
 */
#include "dialogs/AddressBookDialogs.h"

#include "commands/InsertCommands.h"
#include "controls/DlgButtons.h"
#include "dialogs/AddressBookEditorDialog.h"
#include "dialogs/AddressBookEntryDialog.h"
#include "dialogs/AddressBookManagerDialog.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "output/AddressBookFolder.h"
#include "output/AddressBookServices.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Collects each row's text in order, including a placeholder row when the list has no books or
// addresses.
QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int row = 0; row < list.count(); ++row)
        items << list.item(row)->text();
    return items;
}

class AddressBookDialogsTest : public ::testing::Test
{
protected:
    AddressBookDialogsTest()
    {
        // Made up front so Book can write files; the first test removes it on purpose.
        fs::create_directories(folder);
        // Each test's message counts start from zero.
        RecordedMessages.Clear();
    }
    // The services test stores the last chosen book in these options; resetting them keeps it from
    // reaching later tests.
    ~AddressBookDialogsTest() override { GetOptions().Internal.Envelopes = {}; }

    std::string Book(const std::string& name, const std::vector<TEnvAddress>& addresses)
    {
        // A name with a slash puts the book in a subfolder, e.g. "Work/Friends" gives
        // folder/Work/Friends.txt, so the parent is created first.
        const std::string path = folder + "/" + name + ".txt";
        fs::create_directories(fs::path(path).parent_path());
        WriteAddressBook(path, addresses);
        return path;
    }

    IsolatedUserFolders folders;
    // Initialised after folders, which is declared before it.
    const std::string folder = AddressBookFolder();
    TRecordedMessages RecordedMessages;
};

} // namespace

TEST_F(AddressBookDialogsTest, ManagerListsBooksByNameAndShowsWhenThereAreNone)
{
    fs::remove_all(folder);
    TManageAddrBookFrm empty(folder);
    EXPECT_TRUE(fs::is_directory(folder)); // made on the first refresh
    // With no books the list shows one placeholder row and is disabled, and so are Edit and
    // Delete.
    EXPECT_EQ(Items(*empty.BookLstBx()),
              QStringList { QStringLiteral("(No Address Books available)") });
    EXPECT_FALSE(empty.BookLstBx()->isEnabled());
    EXPECT_FALSE(empty.EditBtn()->isEnabled());
    EXPECT_FALSE(empty.DelBtn()->isEnabled());
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Address Books"));
    EXPECT_EQ(empty.FldrEdt()->text().toStdString(), folder);

    Book("shop", {});
    const std::string work = Book("Work/Friends", {});
    Book("Friends", {});
    TManageAddrBookFrm form(folder);
    // Books are listed by name, not creation order: "shop" was written first but comes last, and
    // both "Friends" books, top-level and under Work, appear.
    EXPECT_EQ(Items(*form.BookLstBx()),
              (QStringList { QStringLiteral("Friends"), QStringLiteral("Friends"),
                             QStringLiteral("shop") }));
    // Books of the same name are kept apart by their paths.
    form.BookLstBx()->setCurrentRow(form.BookLstBx()->row(
        form.BookLstBx()->item(FindAddressBook(ListAddressBooks(folder), work))));
    EXPECT_EQ(form.SelectedBook(), work);
    // A refresh keeps the selection by path, not by row or name.
    form.RefreshBooks();
    EXPECT_EQ(form.SelectedBook(), work);
}

TEST_F(AddressBookDialogsTest, NewBookMustGoToTheBookFolder)
{
    TManageAddrBookFrm form(folder);
    std::vector<std::string> proposals;
    std::vector<std::string> answers { folders.Home() + "/Elsewhere.txt", folder + "/Clients" };
    // Stands in for the file prompt: each call records what was proposed and answers with the next
    // queued path.
    form.AskNewBookPath = [&](const std::string& proposed) -> std::optional<std::string> {
        proposals.push_back(proposed);
        const std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    // The first answer lies outside the folder, so it is refused with a message and the prompt is
    // repeated, proposing the same file name inside the folder. The second answer is accepted with
    // ".txt" added.
    form.NewBtnClick();
    ASSERT_EQ(proposals.size(), 2u);
    EXPECT_EQ(proposals[0], folder + "/My Address Book 1.txt");
    EXPECT_EQ(proposals[1], folder + "/Elsewhere.txt");
    ASSERT_EQ(RecordedMessages.Texts().size(), 1u);
    EXPECT_EQ(RecordedMessages.Texts()[0],
              "All Address Books should be saved to their assigned folder:\r\"" + folder + "\"");
    EXPECT_FALSE(fs::exists(folders.Home() + "/Elsewhere.txt"));
    EXPECT_TRUE(fs::exists(folder + "/Clients.txt"));
    EXPECT_EQ(form.SelectedBook(), folder + "/Clients.txt");
}

TEST_F(AddressBookDialogsTest, DeletingTheLastBookSelectsTheNewLastAndKeepsItInTheTrash)
{
    Book("A", {});
    Book("B", {});
    const std::string last = Book("C", { { u"Home", u"1 Road" } });
    TManageAddrBookFrm form(folder);
    // Row 2 is "C", the last of A, B and C.
    form.BookLstBx()->setCurrentRow(2);
    // Answering No leaves the file in place.
    RecordedMessages.Answer() = mrNo;
    form.DelBtnClick();
    EXPECT_TRUE(fs::exists(last));

    RecordedMessages.Answer() = mrYes;
    form.DelBtnClick();
    EXPECT_EQ(RecordedMessages.Texts().back(),
              "Are you sure that you want to delete the selected Address Book?");
    EXPECT_FALSE(fs::exists(last));
    // The deleted book is moved to Trash/files under the data folder, not erased.
    EXPECT_TRUE(fs::exists(folders.Data() + "/Trash/files/C.txt"));
    EXPECT_EQ(form.BookLstBx()->count(), 2);
    // After the last row goes, selection moves to the new last row, B.
    EXPECT_EQ(form.SelectedBook(), folder + "/B.txt");
}

TEST_F(AddressBookDialogsTest, EditorAddsModifiesAndDeletesAddresses)
{
    const std::string book = Book("Friends", { { u"Home", u"12 Main Street\r\nSpringfield" },
                                               { u"Office", u"1 Park Road" } });
    TEditAddrBookFrm form(TEditAddrBookFrm::TMode::Edit, folder, book);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Address Book - Friends"));
    EXPECT_FALSE(form.BookCmbBx()->isVisible() && form.BookCmbBx()->isVisibleTo(&form));
    EXPECT_FALSE(form.HintLbl()->isVisibleTo(&form));
    EXPECT_TRUE(form.NewBtn()->isVisibleTo(&form));
    // The selected address is shown with CRLF turned into a plain newline.
    EXPECT_EQ(form.SelAddrMemo()->toPlainText(), QStringLiteral("12 Main Street\nSpringfield"));

    std::u16string nextTitle = u"Home";
    std::u16string nextAddress = u"Other Street";
    // Stands in for the single-address dialog and reports OK, filling title and address from the
    // test's variables.
    form.EditOneAddress = [&](std::u16string& title, std::u16string& address) {
        title = nextTitle;
        address = nextAddress;
        return true;
    };
    // A second "Home" is renamed "Home (2)"; the list stays sorted and the new entry is selected
    // at row 1.
    form.NewBtnClick();
    EXPECT_EQ(Items(*form.AddrLstBx()),
              (QStringList { QStringLiteral("Home"), QStringLiteral("Home (2)"),
                             QStringLiteral("Office") }));
    EXPECT_EQ(form.AddrLstBx()->currentRow(), 1);

    nextTitle = u"Shop";
    nextAddress = u"Market Square 3";
    // Renaming "Home (2)" to "Shop" re-sorts it to the end and keeps it selected, now at row 2.
    form.ModifyBtnClick();
    EXPECT_EQ(
        Items(*form.AddrLstBx()),
        (QStringList { QStringLiteral("Home"), QStringLiteral("Office"), QStringLiteral("Shop") }));
    EXPECT_EQ(form.AddrLstBx()->currentRow(), 2);

    RecordedMessages.Answer() = mrYes;
    // The Yes answer also holds for the later deletes.
    form.DelBtnClick();
    EXPECT_EQ(RecordedMessages.Texts().back(),
              "Are you sure that you want to delete the selected address(es)?");
    EXPECT_EQ(Items(*form.AddrLstBx()),
              (QStringList { QStringLiteral("Home"), QStringLiteral("Office") }));
    // Deleting the last row selects the row before it.
    EXPECT_EQ(form.AddrLstBx()->currentRow(), 1);

    form.AddrLstBx()->setCurrentRow(0);
    // Two deletes remove Home, then Office, leaving the book empty.
    form.DelBtnClick();
    form.DelBtnClick();
    EXPECT_EQ(Items(*form.AddrLstBx()),
              QStringList { QStringLiteral("(No Addresses in this Address Book)") });
    EXPECT_FALSE(form.AddrLstBx()->isEnabled());
    // An empty book may still be kept.
    EXPECT_TRUE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
}

TEST_F(AddressBookDialogsTest, AnUnreadableBookCannotBeWrittenOver)
{
    // A folder in the book's place cannot be read as a book.
    const std::string book = folder + "/Broken.txt";
    // A directory is created at the .txt path.
    fs::create_directories(book);
    TEditAddrBookFrm form(TEditAddrBookFrm::TMode::Edit, folder, book);
    // The failed read reports one message, and OK stays disabled so the empty list cannot replace
    // that path.
    EXPECT_EQ(RecordedMessages.Texts().size(), 1u);
    EXPECT_FALSE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
}

TEST_F(AddressBookDialogsTest, EditorImportsFromOtherBooksAndCsvFiles)
{
    const std::string book = Book("Friends", { { u"Home", u"1" } });
    TEditAddrBookFrm form(TEditAddrBookFrm::TMode::Edit, folder, book);
    // With only the edited book in the folder, there is nothing to import from.
    form.ImportFromBook();
    EXPECT_EQ(RecordedMessages.Texts().back(),
              "Sorry but no other Pelorind Address Book is available. Note that you can only "
              "import addresses from proprietary Pelorind Address Books.");

    Book("Work", {});
    // The chosen "home" with address "1" matches the existing "Home" without regard to case and is
    // not added again; only Boss joins.
    form.ChooseFromOtherBook = [](std::vector<TEnvAddress>& chosen) {
        chosen = { { u"Boss", u"2" }, { u"home", u"1" } };
        return true;
    };
    form.ImportFromBook();
    EXPECT_EQ(Items(*form.AddrLstBx()),
              (QStringList { QStringLiteral("Boss"), QStringLiteral("Home") }));

    // The file prompt and CSV reader are replaced; one imported address gives the count message
    // and a third row.
    form.AskCsvFile = [] { return std::optional<std::string>("contacts.csv"); };
    form.ImportCsv = [](const std::string&) {
        const std::vector<TEnvAddress> imported { { u"Jane", u"Jane\r\nLeeds" } };
        return std::optional(imported);
    };
    form.ImportFromCsv();
    EXPECT_EQ(RecordedMessages.Texts().back(), "Imported 1 address(es).");
    EXPECT_EQ(form.AddrLstBx()->count(), 3);
}

TEST_F(AddressBookDialogsTest, ChooserOffersOtherBooksAndHighlightsTheLastAddress)
{
    const std::string friends =
        Book("Friends", { { u"Home", u"1" }, { u"Office", u"2" }, { u"Shop", u"3" } });
    const std::string empty = Book("Empty", {});
    const std::string excluded = Book("Work", { { u"Boss", u"4" } });
    // ChooseMany mode with Work excluded and "Office" to highlight; the combo offers the remaining
    // books, Friends and Empty.
    TEditAddrBookFrm form(TEditAddrBookFrm::TMode::ChooseMany, folder, friends, excluded,
                          u"Office");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose Addresses"));
    EXPECT_TRUE(form.HintLbl()->isVisibleTo(&form));
    EXPECT_FALSE(form.NewBtn()->isVisibleTo(&form));
    ASSERT_EQ(form.BookCmbBx()->count(), 2);
    EXPECT_EQ(form.BookCmbBx()->currentText(), QStringLiteral("Friends"));
    EXPECT_EQ(form.SelectedAddresses(), (std::vector<TEnvAddress> { { u"Office", u"2" } }));
    EXPECT_EQ(form.SelAddrMemo()->toPlainText(), QStringLiteral("2"));

    form.AddrLstBx()->selectAll();
    EXPECT_EQ(form.SelectedAddresses().size(), 3u);
    // With several addresses selected, the memo and Modify are disabled, since each works on a
    // single address.
    EXPECT_FALSE(form.SelAddrMemo()->isEnabled());
    EXPECT_FALSE(form.ModifyBtn()->isEnabled());

    form.BookCmbBx()->setCurrentIndex(form.BookCmbBx()->findText(QStringLiteral("Empty")));
    EXPECT_EQ(form.ShownBook(), empty);
    EXPECT_FALSE(form.AddrLstBx()->isEnabled());
    // An empty book disables the list, and OK too, because there is nothing to choose.
    EXPECT_FALSE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
}

TEST_F(AddressBookDialogsTest, AddressDialogRefusesEmptyFieldsAndBlanksEmptyLines)
{
    // An empty title makes it "New Address", and Hidden means no combo box is created.
    TEditAddrForm form(u"", u"", TBookChoice::Hidden, folder);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Address"));
    EXPECT_EQ(form.BookCmbBx(), nullptr);
    form.DlgButtons().RowButtons()[bkOk]->click();
    // A zero modal result means the form stays open after the message.
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(RecordedMessages.Texts().back(), "Please specify address title.");

    form.TitleEdt()->setText(QStringLiteral("Home"));
    // Only line breaks still count as no address.
    form.AddrMemo()->setPlainText(QStringLiteral("\n\n"));
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(RecordedMessages.Texts().back(), "Please specify address.");

    // "Jane\n\nLeeds\n" loses its trailing break, the empty middle line becomes one space, and the
    // lines are joined with CRLF, giving "Jane\r\n \r\nLeeds".
    form.AddrMemo()->setPlainText(QStringLiteral("Jane\n\nLeeds\n"));
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Address(), u"Jane\r\n \r\nLeeds");
    EXPECT_EQ(form.TitleEdt()->maxLength(), 128);
}

TEST_F(AddressBookDialogsTest, AddressDialogWithBookChoiceNeedsABook)
{
    {
        // A non-empty title makes it "Modify Address"; with no books, the combo and OK are both
        // disabled.
        TEditAddrForm form(u"Home", u"1", TBookChoice::Shown, folder);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Modify Address"));
        EXPECT_FALSE(form.BookCmbBx()->isEnabled());
        EXPECT_FALSE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
    }
    const std::string book = Book("Friends", {});
    // Once one book exists it is preselected, so OK is enabled and BookPath returns it.
    TEditAddrForm form(u"Home", u"1", TBookChoice::Shown, folder);
    EXPECT_TRUE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
    EXPECT_EQ(form.BookPath(), book);
}

TEST_F(AddressBookDialogsTest, TheServicesChooseAddressesForTheInsertCommand)
{
    // The insert command is recognised only once TAddressBookDialogs exists.
    EXPECT_FALSE(IsInsertCommand(cmAddresses));
    TAddressBookDialogs dialogs;
    EXPECT_TRUE(IsInsertCommand(cmAddresses));
    EXPECT_TRUE(IsDocumentlessInsertCommand(cmAddressBooks));

    const std::string friends = Book("Friends", { { u"Home", u"12 Main Street\r\nSpringfield" },
                                                  { u"Office", u"1 Park Road" } });
    // The chooser runs modally inside ChooseAddresses; the timer selects every address and presses
    // OK.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TEditAddrBookFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->AddrLstBx()->selectAll();
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
    std::vector<std::u16string> addresses;
    ASSERT_TRUE(GetAddressBookServices().ChooseAddresses(addresses));
    EXPECT_EQ(addresses,
              (std::vector<std::u16string> { u"12 Main Street\n\rSpringfield", u"1 Park Road" }));
    // The book used is remembered as the last address book, which the fixture destructor resets.
    EXPECT_EQ(GetOptions().Internal.Envelopes.LastAddressBook, friends);
}

TEST_F(AddressBookDialogsTest, NoBooksOffersTheManager)
{
    // Declining the offer to open the editor makes the check fail.
    RecordedMessages.Answer() = mrNo;
    EXPECT_FALSE(EnsureAddressBooks());
    EXPECT_EQ(
        RecordedMessages.Texts().back(),
        "No address books are currently available.\rCreating Address Books is easy with "
        "the Address Book Editor.\rWould you like to launch the Address Book Editor right now?");
    Book("Friends", {});
    RecordedMessages.Clear();
    // With a book present, no question is asked.
    EXPECT_TRUE(EnsureAddressBooks());
    EXPECT_TRUE(RecordedMessages.Texts().empty());
}

TEST_F(AddressBookDialogsTest, ANewDeliveryAddressIsOfferedToABook)
{
    const std::string friends = Book("Friends", { { u"Home", u"12 Main Street" } });
    RecordedMessages.Answer() = mrYes;
    // Already in a book: no question.
    OfferToSaveNewAddress(u"12 MAIN STREET");
    EXPECT_TRUE(RecordedMessages.Texts().empty());

    // After Yes, the new-address form opens modally with the address in newline form; the timer
    // gives it a title and presses OK.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TEditAddrForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->AddrMemo()->toPlainText(), QStringLiteral("Jane Doe\nLeeds"));
        form->TitleEdt()->setText(QStringLiteral("Jane"));
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
    OfferToSaveNewAddress(u"Jane Doe\r\nLeeds");
    ASSERT_EQ(RecordedMessages.Texts().size(), 1u);
    // The question quotes the address with its CRLF, followed by \r\r before the explanation.
    EXPECT_NE(RecordedMessages.Texts()[0].find("Jane Doe\r\nLeeds\r\rThis address is absent"),
              std::string::npos);
    std::vector<TEnvAddress> stored;
    ReadAddressBook(friends, stored);
    // The new address is appended to the only book, after its existing entry.
    EXPECT_EQ(stored, (std::vector<TEnvAddress> { { u"Home", u"12 Main Street" },
                                                  { u"Jane", u"Jane Doe\r\nLeeds" } }));
}
