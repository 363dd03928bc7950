#pragma once
// Chooser of the common-menu entries: the framework's whole menu tree as a check tree,
// one column per top-level menu; the checked leaves become the user's list (separators, leaves
// without a name, are no entries). A list the next start would not read back is told and not
// taken: the dialog stays open.

#include <QDialog>
#include <QStringList>

namespace Quillon {
struct MenuItemConfig;
}

class CCaptionBar;
class CMultiTreeItem;
class CMultiTreeViewWidget;
class QPushButton;
class QScrollArea;

class CRecentlyMenuDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CRecentlyMenuDlg(QWidget *parent = nullptr);

    CMultiTreeItem *createMenuItem(CMultiTreeViewWidget *tree, const Quillon::MenuItemConfig *node);
    // Checks exactly the leaves at or below the item whose text is in names.
    void applyCheckState(const QStringList &names, CMultiTreeItem *item);

    void onSelectAll();
    void onRestoreDefault();
    void onConfirm();

    CMultiTreeViewWidget *tree() const { return m_tree; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *restoreDefaultButton() const { return m_restoreDefault; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void setupUi();

    CCaptionBar *m_caption = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    CMultiTreeViewWidget *m_tree = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_restoreDefault = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
