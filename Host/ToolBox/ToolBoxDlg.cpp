/*
 * Builds the toolbox window, whose tabs of icon buttons open dialogs in the view host of the main
 * window named by m_frameId. The constructor loads toolbox.json into m_definitions, keyed by view
 * type, and then builds tabs and buttons from toolbox.xml, leaving out what the menu rights do not
 * name. A click turns the button's dialog ids into definitions, gives related ones a common link
 * group and has the container open them. Dialogs other than the account asset and settings ones
 * are then moved to a free place next to those already open.
 */
#include "ToolBox/ToolBoxDlg.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/LayoutBounds.h"
#include "core/TradeLibrary.h"
#include "core/XmlAttribute.h"
#include "core/XmlParse.h"
#include "widgets/CaptionBar.h"
#include "widgets/IconButton.h"

#include <Skin.h>

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The 63 link groups, in the order in which freeLinkGroup hands them out.
const QString kLinkGroups = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz/");

// A static inside a function is built on first use, so the folder can be set or read whatever the
// order of static initialisation.
QString &programDirOverride()
{
    static QString folder;
    return folder;
}

// "W*H"; anything but exactly two parts keeps 32 by 32.
QSize parseIconSize(const char *text)
{
    // Keeping empty parts makes "48*" two parts and so 48 by 0, while "48" is one part and gives
    // 32 by 32. A part that is not a number counts as 0.
    const QStringList parts = QString::fromUtf8(text ? text : "32*32").split(QLatin1Char('*'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return QSize(32, 32);
    return QSize(parts.at(0).toInt(), parts.at(1).toInt());
}

QString textAttribute(const TiXmlElement *element, const char *name, const QString &fallback = QString())
{
    const char *value = element->Attribute(name);
    // The fallback stands in for a missing attribute; one that is present but empty stays empty.
    return value ? QString::fromUtf8(value) : fallback;
}

bool placedApart(int viewtype)
{
    // Dialogs of these two types are not moved by placeDialog; openDialogInGroup centres the
    // settings dialog itself.
    return viewtype != ToolBoxDialogId::AccountAsset && viewtype != ToolBoxDialogId::Settings;
}

} // namespace

CToolBoxDlg::CToolBoxDlg(const QByteArray &frameId, QWidget *parent)
    : QDialog(parent)
    , m_frameId(frameId)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(tr("工具箱"));

    m_outer = new QGridLayout(this);
    m_outer->setMargin(1);
    // The bar reads the window's flags when it is built.
    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_caption->setFixedHeight(30);
    m_caption->setTitle(windowTitle());
    m_outer->addWidget(m_caption, 0, 0);

    m_tabs = new QTabWidget(this);
    m_tabs->tabBar()->setProperty("ToolBox", QStringLiteral("true"));
    m_outer->addWidget(m_tabs, 1, 0);

    setFixedSize(420, 446);
    // Comes last because the pages are added to m_tabs, which must exist by then.
    loadConfig();
}

QString CToolBoxDlg::programDir()
{
    const QString &folder = programDirOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void CToolBoxDlg::setProgramDir(const QString &folder)
{
    // The constructor reads the files, so the folder counts for windows built after this call. An
    // empty folder brings back the application's own.
    programDirOverride() = folder;
}

// --- Configuration -------------------------------------------------------------

void CToolBoxDlg::loadConfig()
{
    // The account asset widgets read from the definitions: JSON first.
    loadToolBoxJson(QFileInfo(QStringLiteral("%1%2").arg(programDir(), QStringLiteral("/config/toolbox.json"))));
    // The encoded path is a temporary that lives until the call has returned, which is long enough
    // for the pointer passed in.
    loadToolBoxXml(
        QFile::encodeName(QStringLiteral("%1%2").arg(programDir(), QStringLiteral("/config/toolbox.xml"))).constData());
}

bool CToolBoxDlg::loadToolBoxJson(const QFileInfo &file)
{
    // A missing, unreadable or malformed file leaves m_definitions empty. loadConfig goes on to
    // the tabs regardless, but their buttons then find no definition to open.
    if (!file.isFile())
        return false;
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
    if (!document.isObject())
        return false;
    const QJsonArray layouts = document.object().value(QStringLiteral("Layout")).toArray();
    for (const QJsonValue &value : layouts) {
        QJsonObject definition = value.toObject();
        // Replaces any allOpenNum given in the file.
        definition.insert(QStringLiteral("allOpenNum"), OpenLimit);
        // A later layout with the same view type replaces the earlier one, and one without a view
        // type is filed under 0.
        m_definitions.insert(definition.value(QStringLiteral("viewtype")).toInt(0), definition);
    }
    return true;
}

bool CToolBoxDlg::loadToolBoxXml(const char *path)
{
    // Without rights for the toolbox this map is empty, and no class below gets a tab.
    const QMap<QString, QVector<QString>> rights =
        CHostContext::instance().menuRights().value(QStringLiteral("工具箱"));

    TiXmlDocument document;
    if (!loadXmlFile(document, QFile::decodeName(path)))
        return false;
    const TiXmlElement *root = document.RootElement();
    if (!root)
        return false;

    int classCount = 0;
    xmlAttribute(root, "classCount", &classCount);
    const QString fontFamily = textAttribute(root, "font", QStringLiteral("微软雅黑"));
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();

    QList<int> itemsPerTab;
    int shownClasses = 0;
    // classCount limits the classes shown, not those read. With a limit of 2 and the first of
    // three classes refused by the rights, the second and third still appear. The item loop uses
    // count in the same way.
    for (const TiXmlElement *klass = root->FirstChildElement("ToolBoxClass"); klass && shownClasses < classCount;
         klass = klass->NextSiblingElement("ToolBoxClass")) {
        const char *classText = klass->Attribute("classText");
        if (!classText)
            continue;
        const QString title = QString::fromUtf8(classText);
        // The first rights name (in map order) that contains the class text decides.
        auto right = rights.cbegin();
        while (right != rights.cend() && !right.key().contains(title))
            ++right;
        if (right == rights.cend())
            continue;
        ++shownClasses;
        const QVector<QString> permitted = right.value();

        int assetId = -1;
        xmlAttribute(klass, "attachAccountAssetWidget", &assetId);
        int count = 0;
        xmlAttribute(klass, "count", &count);

        // -1 stands for no asset widget. The trade library may also return none, and the page is
        // then laid out as if none had been asked for.
        QWidget *asset = assetId != -1 ? createAccountAssetWidget(assetId) : nullptr;
        // The page has no parent until addTab hands it to the tab widget; adding the asset widget
        // to the column makes it a child of the page.
        auto *page = new QWidget;
        page->setProperty("ToolBox", true);
        auto *column = new QVBoxLayout(page);
        auto *grid = new QGridLayout;
        for (int c = 0; c < 4; ++c) {
            grid->setColumnMinimumWidth(c, 74);
            grid->setColumnStretch(c, 1);
        }
        if (asset) {
            column->addWidget(asset);
            column->addLayout(grid);
            m_assetWidgets.insert(page, asset);
        } else {
            column->addLayout(grid);
            column->addStretch();
        }
        m_tabs->addTab(page, title);
        m_pages.append(page);
        m_grids.append(grid);

        int shown = 0;
        for (const TiXmlElement *item = klass->FirstChildElement("ToolBoxItem"); item && shown < count;
             item = item->NextSiblingElement("ToolBoxItem")) {
            const char *itemText = item->Attribute("text");
            if (!itemText)
                continue;
            const QString text = QString::fromUtf8(itemText);
            // The permitted name has to contain the button's text, not the reverse, so a longer
            // name also admits a button labelled with a part of it.
            const bool allowed = std::any_of(permitted.cbegin(), permitted.cend(),
                                             [&text](const QString &name) { return name.contains(text); });
            if (!allowed)
                continue;

            auto *button = new CIconButton(page);
            button->setObjectName(textAttribute(item, "name"));
            button->setText(text);
            button->setToolTip(textAttribute(item, "tooltip"));
            if (const char *image = item->Attribute("normalImage")) {
                button->setIcon(skin.GetIcon(QStringLiteral("toolbox/") + QString::fromUtf8(image)));
                button->setIconSize(parseIconSize(item->Attribute("iconSize")));
            }
            button->setFixedSize(84, 74);
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            button->setFont(QFont(fontFamily));
            const QString dialogIds = textAttribute(item, "dialogId");
            int isWs = 0;
            xmlAttribute(item, "isWs", &isWs);
            int related = 0;
            xmlAttribute(item, "related", &related);
            // The values are captured by copy, because the XML document they were read from is
            // gone when this method returns.
            connect(button, &QPushButton::clicked, this,
                    [this, dialogIds, isWs, related] { onItemClicked(dialogIds, isWs, related); });
            // Positions count the shown buttons, so refused items leave no gaps: the sixth button
            // has shown at 5 and goes to row 1, column 1.
            grid->addWidget(button, shown / 4, shown % 4);
            m_buttons.append(button);
            ++shown;
        }
        itemsPerTab.append(shown);
    }

    // Every tab shares the row grid of the fullest one.
    int rows = 0;
    // Rounds up to full rows of four: 8 buttons need 2 rows, 9 need 3.
    for (int n : qAsConst(itemsPerTab))
        rows = qMax(rows, (n + 3) / 4);
    for (QGridLayout *grid : qAsConst(m_grids)) {
        for (int r = 0; r < rows; ++r) {
            // Rows without buttons get the height as well, so a tab with few buttons keeps the
            // same row spacing as the fullest one.
            grid->setRowMinimumHeight(r, 74);
            grid->setRowStretch(r, 1);
        }
    }
    return true;
}

QWidget *CToolBoxDlg::createAccountAssetWidget(int dialogId)
{
    // An unknown id gives an empty definition, and the trade library is then asked with empty
    // parameters.
    const QJsonObject definition = m_definitions.value(dialogId);
    const QJsonObject params =
        definition.value(QStringLiteral("content")).toObject().value(QStringLiteral("params")).toObject();
    QWidget *widget = CHostContext::instance().tradeLibrary().module(params);
    if (widget)
        applyFixedSize(definition, widget);
    return widget;
}

void CToolBoxDlg::applyFixedSize(const QJsonObject &definition, QWidget *widget)
{
    const int w = definition.value(QStringLiteral("w")).toInt(0);
    const int h = definition.value(QStringLiteral("h")).toInt(0);
    // Both sizes have to be positive: a width of 400 without a height leaves the widget's own
    // size.
    if (w > 0 && h > 0)
        widget->setFixedSize(LayoutBounds::size(w, "w"), LayoutBounds::size(h, "h"));
}

// --- Opening dialogs -----------------------------------------------------------

CAbstractViewContainer *CToolBoxDlg::container() const
{
    // The main window is looked up by its id at each call, so no pointer is kept that could
    // outlive it.
    IMainWindow *frame = CHostContext::instance().findMainWindow(m_frameId);
    return frame ? frame->viewHost() : nullptr;
}

QDialog *CToolBoxDlg::openInContainer(QJsonObject definition, const QString &group) const
{
    // An empty definition is what the lookup yields for a view type the JSON file did not define.
    if (definition.isEmpty())
        return nullptr;
    // The definition is a copy, so the group stays out of the one stored in m_definitions.
    if (!group.isEmpty())
        definition.insert(QStringLiteral("group"), group);
    CAbstractViewContainer *host = container();
    return host ? host->openToolBoxDialog(definition) : nullptr;
}

QString CToolBoxDlg::freeLinkGroup()
{
    QString used;
    const QMap<QWidget *, QString> groups = CHostContext::instance().toolBoxDialogGroups();
    for (const QString &group : groups)
        used += group;
    // The first letter that occurs in no open dialog's group wins: with "1", "2" and "A" in use
    // the result is "3". Case matters, so "a" and "A" are different groups. When all are taken,
    // the empty result opens the dialogs without a group.
    for (const QChar letter : kLinkGroups) {
        if (!used.contains(letter))
            return QString(letter);
    }
    return QString();
}

void CToolBoxDlg::onItemClicked(const QString &dialogIds, int isWs, int related)
{
    Q_UNUSED(isWs)
    const QStringList parts = dialogIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Chosen once before the loop, so that all the dialogs of one click share the same group.
    const QString group = related != 0 ? freeLinkGroup() : QString();
    for (const QString &part : parts)
        openDialogInGroup(part.toInt(), group);
}

QWidget *CToolBoxDlg::openDialog(int viewtype)
{
    return openDialogById(viewtype);
}

QWidget *CToolBoxDlg::openDefinitionInGroup(const QJsonObject &definition, const QString &group)
{
    return openDefinitionInGroupNow(definition, group);
}

QWidget *CToolBoxDlg::openDialogInGroup(int viewtype, const QString &group)
{
    QDialog *dialog = openInContainer(m_definitions.value(viewtype), group);
    if (!dialog)
        return nullptr;
    if (viewtype == ToolBoxDialogId::KeyGuyTool || viewtype == ToolBoxDialogId::DataManager)
        dialog->setProperty("__active_state__", true);
    if (viewtype == ToolBoxDialogId::Settings) {
        QWidget *primary = CHostContext::instance().primaryWindowWidget();
        QScreen *screen = primary ? primary->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        // The area's own origin is added because a screen need not start at 0, 0. A dialog of 600
        // by 400 on an area of 1920 by 1040 at the origin goes to 660, 320.
        dialog->move(area.left() + (area.width() - dialog->width()) / 2,
                     area.top() + (area.height() - dialog->height()) / 2);
        if (dialog->isVisible())
            dialog->raise();
        else
            dialog->show();
    } else {
        dialog->show();
    }
    // Placing comes after show(), because frameGeometry() does not include the window frame before
    // the dialog has been shown.
    if (placedApart(viewtype))
        placeDialog(dialog);
    return dialog;
}

QWidget *CToolBoxDlg::openDialogById(int viewtype)
{
    return openDefinitionInGroupNow(m_definitions.value(viewtype), QString());
}

QWidget *CToolBoxDlg::openDefinitionInGroupNow(QJsonObject definition, const QString &group)
{
    // Works from the definition itself, so it can also open one that is not in m_definitions.
    // Unlike openDialogInGroup it does not centre the settings dialog.
    QDialog *dialog = openInContainer(definition, group);
    if (!dialog)
        return nullptr;
    dialog->show();
    if (placedApart(definition.value(QStringLiteral("viewtype")).toInt(0)))
        placeDialog(dialog);
    return dialog;
}

// --- Placement -----------------------------------------------------------------

void CToolBoxDlg::placeDialog(QWidget *dialog)
{
    CAbstractViewContainer *host = container();
    if (!dialog || !host)
        return;
    const QRect own = dialog->frameGeometry();
    QList<QRect> others;
    const QList<QWidget *> dialogs = host->toolBoxDialogs();
    for (QWidget *open : dialogs)
        others.append(open->frameGeometry());
    // The dialog may be in the host's list itself and must not block its own place. One match is
    // removed, so another dialog with exactly the same rectangle still counts as an obstacle.
    const int index = others.indexOf(own);
    if (index >= 0)
        others.removeAt(index);

    QList<QRect> areas;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        areas.append(screen->availableGeometry());
    QPoint place;
    // When no free place is found, the dialog stays where it is.
    if (findPlacement(own.size(), others, areas, &place))
        dialog->move(place);
}

// Searches the areas in order, and in each one first to the left and right of every open dialog,
// then above and below. place is written when the result is true and left untouched otherwise.
bool CToolBoxDlg::findPlacement(const QSize &size, QList<QRect> others, const QList<QRect> &areas, QPoint *place)
{
    if (others.isEmpty()) {
        *place = QPoint(0, 0);
        return true;
    }
    // The search goes from the topmost dialog down, and from left to right among those with equal
    // tops, so the result does not depend on the order in which the dialogs were listed.
    std::stable_sort(others.begin(), others.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    const int w = size.width();
    const int h = size.height();
    auto overlapsAny = [&others](const QRect &candidate) {
        return std::any_of(others.cbegin(), others.cend(),
                           [&candidate](const QRect &r) { return r.intersects(candidate); });
    };
    // The first of two candidates that is admitted and free, if any.
    auto tried = [&](bool firstAdmitted, const QRect &first, bool secondAdmitted, const QRect &second, QRect *out) {
        if (firstAdmitted && !overlapsAny(first)) {
            *out = first;
            return true;
        }
        if (secondAdmitted && !overlapsAny(second)) {
            *out = second;
            return true;
        }
        return false;
    };

    for (int s = 0; s < areas.size(); ++s) {
        const QRect &area = areas.at(s);
        if (s > 0) {
            // From the second screen on, a screen that holds no dialog completely gives its top
            // left corner at once. The first screen is always searched beside its dialogs.
            const bool holdsOne =
                std::any_of(others.cbegin(), others.cend(), [&area](const QRect &r) { return area.contains(r); });
            if (!holdsOne) {
                *place = area.topLeft();
                return true;
            }
        }
        for (const QRect &c : qAsConst(others)) {
            // right() is the last pixel inside a rectangle, so neighbours touch without
            // intersecting. Beside a dialog from 300 to 599, a width of 200 gives 100 to 299 on
            // the left and 600 to 799 on the right.
            const QRect left(c.left() - w, c.top(), w, h);
            const QRect right(c.right() + 1, c.top(), w, h);
            QRect candidate;
            // For a dialog from 0 to 299 on an area from 0 to 1919 and a width of 200, the left
            // place would start at -200 and is refused; the right one ends at 499 and is admitted.
            // Both candidates have the same top, so the height check that follows holds for
            // either.
            if (tried(c.left() - w >= area.left() && c.right() - w <= area.right(), left,
                      c.left() + w >= area.left() && c.right() + w <= area.right(), right, &candidate)
                && candidate.top() + h <= area.bottom()) {
                *place = candidate.topLeft();
                return true;
            }
        }
        // Reached when no place at the side was found on this screen. Here both candidates share
        // the left edge, so the width is checked last.
        for (const QRect &c : qAsConst(others)) {
            const QRect above(c.left(), c.top() - h, w, h);
            const QRect below(c.left(), c.bottom() + 1, w, h);
            QRect candidate;
            if (tried(c.top() - h >= area.top() && c.bottom() - h <= area.bottom(), above,
                      c.top() + h >= area.top() && c.bottom() + h <= area.bottom(), below, &candidate)
                && candidate.left() + w <= area.right()) {
                *place = candidate.topLeft();
                return true;
            }
        }
    }
    return false;
}

// --- Window ----------------------------------------------------------------------

void CToolBoxDlg::leaveEvent(QEvent *event)
{
    // Sent when the pointer leaves the window; hiding or closing is up to the receiver. The base
    // class is called afterwards, so a directly connected receiver must not delete the window at
    // once.
    emit sigToClose();
    QDialog::leaveEvent(event);
}
