/*
 * Builds a column of checkable text buttons from the stored common-menu list and runs a menu's
 * command when its button is clicked. A button carries only its text, so a click or a selection
 * from outside looks the name up in the framework's menu tree and hands the command to the nearest
 * enclosing main window. The button layout says which buttons are current, while the list itself
 * lives in the menu store, so a new list is stored first and the buttons rebuilt after. Menu
 * clicks and completed list replacements end by reporting an edited arrangement to the scheme
 * store.
 */
#include "frame/NavWidget.h"

#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/MenuStore.h"
#include "core/SchemeStore.h"
#include "frame/LeftToolButton.h"
#include "frame/RecentlyMenuDlg.h"
#include "widgets/ImageButton.h"

#include <Quillon/SystemConfig.h>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
const int kButtonHeight = 38;

// Null means the tree has no such menu; the callers then neither check a button nor run a command.
const Quillon::MenuItemConfig *menuNode(const QString &name)
{
    return CHostContext::instance().systemConfig().getMenuInfo(name);
}
} // namespace

CNavWidget::CNavWidget(QWidget *parent)
    : QWidget(parent)
{
    // Must come first: it creates the setting button and the button layout that the lines below
    // use.
    setupUi();
    updateSettingButtonImages();
    m_setting->setLayoutDirection(Qt::RightToLeft);
    connect(m_setting, &QPushButton::clicked, this, &CNavWidget::onSettingClicked);
    // Shown only by an embedding window that wants the chooser.
    m_setting->hide();
    m_currentIndex = -1;
    rebuildButtons();
}

void CNavWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CNavWidget"));
    resize(94, 378);
    setProperty("LeftNavBG", true);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    auto *verticalLayout2 = new QVBoxLayout(widget);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(1);
    verticalLayout2->setContentsMargins(0, 1, 0, 1);

    m_scrollArea = new QScrollArea(widget);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    m_scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The contents widget follows the viewport's width, so the buttons fill the strip, and a list
    // taller than the viewport scrolls.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setProperty("Translate", true);
    m_scrollAreaContents = new QWidget();
    m_scrollAreaContents->setObjectName(QStringLiteral("scrollAreaContents"));
    m_scrollAreaContents->setGeometry(QRect(0, 0, 92, 346));
    m_buttonLayout = new QVBoxLayout(m_scrollAreaContents);
    m_buttonLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    m_buttonLayout->setSpacing(0);
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_scrollAreaContents);
    verticalLayout2->addWidget(m_scrollArea);

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    // Equal expanding spacers on both sides keep the setting button, held to 75 by 25, in the
    // middle.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_setting = new CImageButton(widget);
    m_setting->setObjectName(QStringLiteral("setting"));
    m_setting->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_setting->setMinimumSize(75, 25);
    m_setting->setMaximumSize(75, 25);
    m_setting->setStyleSheet(QString());
    m_setting->setProperty("roundBorder", true);
    horizontalLayout->addWidget(m_setting);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout2->addLayout(horizontalLayout);
    verticalLayout->addWidget(widget);

    m_setting->setText(tr("常用菜单"));
}

void CNavWidget::updateSettingButtonImages()
{
    const QString image = QStringLiteral("MenuSetting");
    m_setting->setImages(image, image, image, QString());
}

// The cast drops the filler at the end of the layout, so positions here match the menu list: three
// names give four layout items but three buttons.
QList<CLeftToolButton *> CNavWidget::menuButtons() const
{
    QList<CLeftToolButton *> buttons;
    for (int i = 0; i < m_buttonLayout->count(); ++i) {
        if (auto *button = qobject_cast<CLeftToolButton *>(m_buttonLayout->itemAt(i)->widget()))
            buttons.append(button);
    }
    return buttons;
}

// Takes the names from the menu store, not from a caller, and leaves every new button unchecked;
// checking one is a separate step afterwards.
void CNavWidget::rebuildButtons()
{
    // Going backwards keeps the indexes still to visit valid while items are taken out.
    for (int i = m_buttonLayout->count() - 1; i >= 0; --i) {
        QLayoutItem *item = m_buttonLayout->takeAt(i);
        if (QWidget *widget = item->widget()) {
            // The buttons carry WA_DeleteOnClose, whose deletion is deferred, so one whose click
            // is still being handled is not destroyed under its handler.
            widget->close();
            // The filler is not marked to delete itself on close.
            if (!qobject_cast<CLeftToolButton *>(widget))
                widget->deleteLater();
        }
        // takeAt passes ownership of the item to the caller; deleting it does not delete the
        // widget it held.
        delete item;
    }

    for (const QString &name : CHostContext::instance().menus().customMenuItems()) {
        auto *button = new CLeftToolButton();
        button->setAttribute(Qt::WA_DeleteOnClose);
        // The text is also the key by which a click finds the menu entry, so it must stay the
        // entry's name.
        button->setText(name);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedHeight(kButtonHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCheckable(true);
        button->setProperty("ToolSelect", true);
        button->setChecked(false);
        connect(button, &QToolButton::clicked, this, &CNavWidget::onMenuButtonClicked);
        m_buttonLayout->addWidget(button);
    }
    // The filler takes the height left over by the fixed-height buttons and so keeps them together
    // at the top.
    m_buttonLayout->addWidget(new QWidget());
}

// Walks up the parent chain at each use instead of keeping a pointer, so moving the strip to
// another window needs no update here.
IMainWindow *CNavWidget::mainFrame() const
{
    // The strip itself is never a main window.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *frame = dynamic_cast<IMainWindow *>(widget))
            return frame;
    }
    return nullptr;
}

// Sets every button, so a former check is cleared as well. Two buttons with the same text are both
// checked, and an unknown name leaves none checked.
bool CNavWidget::checkButtonsNamed(const QString &name)
{
    bool matched = false;
    for (CLeftToolButton *button : menuButtons()) {
        const bool same = button->text() == name;
        button->setChecked(same);
        matched = matched || same;
    }
    return matched;
}

// Resetting the index also lets a later selectMenus call for the entry chosen last act again
// instead of returning early.
void CNavWidget::clearSelection()
{
    for (CLeftToolButton *button : menuButtons())
        button->setChecked(false);
    m_currentIndex = -1;
}

// The click has already toggled the checkable button, so all are cleared first and the clicked one
// is checked again only when both a main window and a menu entry are found. Called without a
// sender, it only clears the checks and reports the edit.
void CNavWidget::onMenuButtonClicked()
{
    for (CLeftToolButton *button : menuButtons())
        button->setChecked(false);
    if (auto *button = qobject_cast<CLeftToolButton *>(sender())) {
        const int index = CHostContext::instance().menus().customMenuItems().indexOf(button->text());
        if (IMainWindow *frame = mainFrame()) {
            if (const Quillon::MenuItemConfig *node = menuNode(button->text())) {
                button->setChecked(true);
                frame->executeCommand(QString::fromStdString(node->command), QString::fromStdString(node->name));
                m_currentIndex = index;
            }
        }
    }
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::Edited);
}

void CNavWidget::onSettingClicked()
{
    CRecentlyMenuDlg dialog(this);
    if (CHostContext::instance().modalWaits().exec(dialog) == QDialog::Accepted)
        rebuildButtons();
}

// An index past the end changes nothing, while a negative one stores the list with no button
// checked. With three names, 2 checks the third, 3 is refused and -1 checks none.
void CNavWidget::setMenus(const QStringList &names, int current)
{
    if (current >= names.size())
        return;
    CHostContext::instance().menus().setCustomMenuItems(names);
    rebuildButtons();
    if (current >= 0 && mainFrame()) {
        if (const Quillon::MenuItemConfig *node = menuNode(names.at(current))) {
            if (checkButtonsNamed(QString::fromStdString(node->name)))
                m_currentIndex = current;
        }
    }
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::Edited);
}

// Unlike setMenus, this ignores an empty list, and a call that repeats the current index and list
// returns early, so the command is not run again and no edit is reported.
void CNavWidget::selectMenus(const QStringList &names, int current, bool run)
{
    if (names.isEmpty())
        return;
    if (current == m_currentIndex && names == CHostContext::instance().menus().customMenuItems())
        return;
    if (current >= names.size())
        return;
    CHostContext::instance().menus().setCustomMenuItems(names);
    rebuildButtons();
    if (current >= 0) {
        if (IMainWindow *frame = mainFrame()) {
            if (const Quillon::MenuItemConfig *node = menuNode(names.at(current))) {
                // Copied before the command runs, so the check after it does not depend on the
                // node.
                const QString name = QString::fromStdString(node->name);
                if (run)
                    frame->executeCommand(QString::fromStdString(node->command), name);
                // Comes after the command and reads the buttons afresh, so it applies to those the
                // layout holds once the command has returned.
                if (checkButtonsNamed(name))
                    m_currentIndex = current;
            }
        }
    }
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::Edited);
}
