#pragma once

#include "controls/FormEx.h"
#include "controls/StdDlgForm.h"

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class TCommandManager;
class TFavoritesDialogServices;

// The folder chooser of Add to Favorites: the favourites folder and its subfolders, each
// indented by five spaces per level under its parent.
class TAddToFavFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    // The folders relative to the favourites folder, "" (the folder itself) first.
    explicit TAddToFavFrm(const std::vector<std::string>& folders, QWidget* owner = nullptr);

    // The chosen folder, relative; the first when none is selected.
    std::string ChosenFolder() const;

    QListWidget* LstBx() const { return m_lstBx; }

private:
    std::vector<std::string> m_folders;
    QListWidget* m_lstBx { nullptr };
};

// Organize Favorites: the favourites folder, opening it, adding documents to it and
// removing the shortcuts whose documents are gone.
class TOrgFavForm : public TFormEx
{
    Q_OBJECT

public:
    explicit TOrgFavForm(QWidget* owner = nullptr);

    // The command manager that makes the shortcuts; the program's by default.
    TCommandManager* Manager { nullptr };
    // Opens a folder in the file manager.
    std::function<void(const std::string& folder)> OpenFolder;

    QLineEdit* FldrEdt() const { return m_fldrEdt; }
    QPushButton* ViewBtn() const { return m_viewBtn; }
    QPushButton* AddBtn() const { return m_addBtn; }
    QPushButton* RmvBtn() const { return m_rmvBtn; }
    QPushButton* CloseBtn() const { return m_closeBtn; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFolder();
    void ViewBtnClick();
    void AddBtnClick();
    void RmvBtnClick();

    QLineEdit* m_fldrEdt { nullptr };
    QPushButton* m_viewBtn { nullptr };
    QPushButton* m_addBtn { nullptr };
    QPushButton* m_rmvBtn { nullptr };
    QPushButton* m_closeBtn { nullptr };
};

// Runs the folder chooser; on OK the chosen folder goes to the option "LastFavSubfolder".
bool ChooseFavoritesFolder(const std::vector<std::string>& folders);

// Runs the Organize Favorites dialog.
void ShowOrganizeFavorites();

// The dialogs as the service that the favourites commands reach.
TFavoritesDialogServices& FavoritesDialogServices();
