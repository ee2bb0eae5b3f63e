#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/AddressBookDialogs.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "New Address" / "Modify Address": one address's title and text, and with the book choice
// the book it goes to. OK refuses an empty title or address and keeps the record whole by
// turning empty inner lines into blanks.
class TEditAddrForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TEditAddrForm(const std::u16string& title, const std::u16string& address,
                  TBookChoice bookChoice, const std::string& folder, QWidget* owner = nullptr);

    std::u16string Title() const;
    std::u16string Address() const;
    // The chosen book's path; empty without the book choice or without books.
    std::string BookPath() const;
    // Lists the books again, keeping the chosen one by path.
    void RefreshBooks();

    QLineEdit* TitleEdt() const { return m_titleEdt; }
    QPlainTextEdit* AddrMemo() const { return m_addrMemo; }
    QComboBox* BookCmbBx() const { return m_bookCmbBx; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void LimitAddressLength();

    std::string m_folder;
    std::vector<std::string> m_books;
    bool m_bookChoice { false };

    QLineEdit* m_titleEdt { nullptr };
    QPlainTextEdit* m_addrMemo { nullptr };
    QComboBox* m_bookCmbBx { nullptr };
};
