#pragma once
// Common-menu strip: a column of buttons, one per entry of the user's common-menu
// list; a click looks the entry up in the framework's menu tree and runs its command
// through the main window the strip sits in, known only by its interface.

#include <QStringList>
#include <QWidget>

class CImageButton;
class CLeftToolButton;
class IMainWindow;
class QScrollArea;
class QVBoxLayout;

class CNavWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CNavWidget(QWidget *parent = nullptr);

    void rebuildButtons();
    void onMenuButtonClicked();
    void onSettingClicked();
    // Replaces the list and checks entry `current` without running it.
    void setMenus(const QStringList &names, int current);
    // Replaces the list, checks entry `current` and runs it when run is true.
    void selectMenus(const QStringList &names, int current, bool run);
    int currentIndex() const { return m_currentIndex; }
    void clearSelection();
    void updateSettingButtonImages();
    // The nearest ancestor that is a main window; null when there is none.
    IMainWindow *mainFrame() const;

    CImageButton *settingButton() const { return m_setting; }
    // The buttons of the current list, in order (buttons of an earlier list linger
    // until their deletion runs and do not count).
    QList<CLeftToolButton *> menuButtons() const;

private:
    void setupUi();
    // Checks the buttons showing that name; true when one does.
    bool checkButtonsNamed(const QString &name);

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollAreaContents = nullptr;
    QVBoxLayout *m_buttonLayout = nullptr;
    CImageButton *m_setting = nullptr;
    int m_currentIndex = -1;
};
