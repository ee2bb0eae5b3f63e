#pragma once

#include "controls/StdDlgForm.h"
#include "output/AddressBook.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The address book editor. In edit mode it edits one book's addresses; in the selection
// modes it shows the books to choose addresses from, one or several at a time.
class TEditAddrBookFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    enum class TMode
    {
        Edit,
        ChooseOne,
        ChooseMany,
    };

    // Edit mode: book is the book edited. Selection modes: book is the one shown first
    // (else the first book), excludedBook is left out of the books offered, and the
    // address titled lastTitle is highlighted when present.
    TEditAddrBookFrm(TMode mode, const std::string& folder, const std::string& book,
                     const std::string& excludedBook = {}, const std::u16string& lastTitle = {},
                     QWidget* owner = nullptr);

    // The dialogs the editor opens; the real ones unless a caller puts others in.
    // The address dialog on a title and text; true on OK.
    std::function<bool(std::u16string& title, std::u16string& address)> EditOneAddress;
    // Addresses chosen from another book; true on OK.
    std::function<bool(std::vector<TEnvAddress>& chosen)> ChooseFromOtherBook;
    // The CSV file to import from; none when cancelled.
    std::function<std::optional<std::string>()> AskCsvFile;
    // The addresses of a CSV file; none when it was refused or the import cancelled.
    std::function<std::optional<std::vector<TEnvAddress>>(const std::string& path)> ImportCsv;
    std::function<void()> ManageBooks;

    TMode Mode() const { return m_mode; }
    const std::vector<TEnvAddress>& Addresses() const { return m_addresses; }
    // The selected addresses in list order.
    std::vector<TEnvAddress> SelectedAddresses() const;
    // The book shown; empty when there is none.
    const std::string& ShownBook() const { return m_book; }

    QComboBox* BookCmbBx() const { return m_bookCmbBx; }
    QListWidget* AddrLstBx() const { return m_addrLstBx; }
    QPlainTextEdit* SelAddrMemo() const { return m_selAddrMemo; }
    QLabel* HintLbl() const { return m_hintLbl; }
    QPushButton* NewBtn() const { return m_newBtn; }
    QPushButton* ModifyBtn() const { return m_modifyBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }
    QPushButton* ImportBtn() const { return m_importBtn; }
    QPushButton* ManageBtn() const { return m_manageBtn; }

    void NewBtnClick();
    void ModifyBtnClick();
    void DelBtnClick();
    void ImportFromBook();
    void ImportFromCsv();
    void ManageBtnClick();

private:
    bool Choosing() const { return m_mode != TMode::Edit; }
    void MakeDefaultDialogs();
    void RefreshBooks();
    void BookCmbBxChange();
    void LoadBook();
    // Fills the list and highlights the row (only it, in multiple selection).
    void ShowAddresses(int32_t highlighted);
    void UpdateControls();
    void AddrLstBxDblClick();
    void AppendAddresses(const std::vector<TEnvAddress>& added);

    TMode m_mode;
    std::string m_folder;
    std::string m_book;
    std::string m_excludedBook;
    std::u16string m_lastTitle;
    std::vector<std::string> m_books;
    std::vector<TEnvAddress> m_addresses;
    // A book that could not be read must not be written over with what little was read.
    bool m_unreadable { false };
    bool m_updating { false };

    QComboBox* m_bookCmbBx { nullptr };
    QListWidget* m_addrLstBx { nullptr };
    QPlainTextEdit* m_selAddrMemo { nullptr };
    QLabel* m_hintLbl { nullptr };
    QPushButton* m_newBtn { nullptr };
    QPushButton* m_modifyBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
    QPushButton* m_importBtn { nullptr };
    QPushButton* m_manageBtn { nullptr };
};
