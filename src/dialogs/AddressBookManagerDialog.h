#pragma once

#include "controls/StdDlgForm.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Address Books": the book folder, the books in it, and the buttons that make, edit and
// delete books. The list follows the folder whenever the program becomes active again.
class TManageAddrBookFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TManageAddrBookFrm(const std::string& folder, QWidget* owner = nullptr);

    // Asks where to make a new book, proposing the path; none when cancelled.
    std::function<std::optional<std::string>(const std::string& proposed)> AskNewBookPath;
    // Edits the book at the path.
    std::function<void(const std::string& path)> EditBook;

    // Lists the folder's books again, creating the folder when missing; the selected book
    // stays selected when it still exists, else the row given (or the first).
    void RefreshBooks(int32_t fallbackRow = 0);
    // The path of the selected book; empty when none is.
    std::string SelectedBook() const;

    QLineEdit* FldrEdt() const { return m_fldrEdt; }
    QPushButton* ViewBtn() const { return m_viewBtn; }
    QListWidget* BookLstBx() const { return m_bookLstBx; }
    QPushButton* NewBtn() const { return m_newBtn; }
    QPushButton* EditBtn() const { return m_editBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }

    void NewBtnClick();
    void EditBtnClick();
    void DelBtnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ViewBtnClick();
    void SelectBook(int32_t row);

    std::string m_folder;
    // The books' paths, row by row: books of the same name in different subfolders are
    // told apart by them.
    std::vector<std::string> m_books;

    QLineEdit* m_fldrEdt { nullptr };
    QPushButton* m_viewBtn { nullptr };
    QListWidget* m_bookLstBx { nullptr };
    QPushButton* m_newBtn { nullptr };
    QPushButton* m_editBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
};
