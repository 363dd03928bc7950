/*
 * Lets the user pick one link-group character, or none, from a grid painted by hand. The
 * constructor lays out one rectangle per character, and painting and mouse presses both read those
 * same rectangles, so what is drawn is what can be hit. Mouse and keyboard choices meet in
 * selectIndex, which stores the result and accepts the dialog. A caller sets the present group
 * first and reads the chosen one back after acceptance; losing activation rejects the dialog.
 */
#include "panels/SelectGroupDlg.h"

#include "core/HostContext.h"
#include "core/KeyText.h"
#include "core/ShortcutKeys.h"
#include "ui_SelectGroupDlg.h"

#include <Skin.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The 63 characters fill 9 columns by 7 rows. The last row starts at 24 * 6 + 33 = 177 and ends 20
// pixels lower, inside the fixed height of 220.
constexpr int kColumns = 9;
constexpr int kCellSize = 20;
constexpr int kCellStep = 24;
constexpr int kGridLeft = 9;
constexpr int kGridTop = 33;
// The clear cell spans the last two grid columns, in the title row.
constexpr int kClearLeft = kCellStep * (kColumns - 2) + kGridLeft;
constexpr int kClearTop = 3;
// The title runs from its margin to the clear cell, with a gap before it: "Set link group"
// needs more than the Chinese title's four characters.
constexpr int kTitleLeft = 14;
constexpr int kTitleGap = 4;
constexpr int kTitleHeight = 26;
} // namespace

const QString &CSelectGroupDlg::alphabet()
{
    // A character's position here is its index everywhere in the dialog. ClearIndex equals the
    // length, 63, so a longer alphabet needs a new ClearIndex, or its 64th character would clear
    // the group.
    static const QString groups = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz/");
    return groups;
}

CSelectGroupDlg::CSelectGroupDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::CSelectGroupDlg)
    , m_title(tr("设置分组"))
{
    m_ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::FramelessWindowHint)
                   & ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    setFixedSize(230, 220);

    const QString &groups = alphabet();
    for (int i = 0; i < groups.size(); ++i) {
        m_groups.append(groups.mid(i, 1));
        // Index 40, the letter e, falls in row 4 and column 4, so its cell starts at x = 105, y =
        // 129.
        const int row = i / kColumns;
        const int column = i % kColumns;
        m_cells.insert(i, QRect(kCellStep * column + kGridLeft, kCellStep * row + kGridTop, kCellSize, kCellSize));
    }
}

CSelectGroupDlg::~CSelectGroupDlg()
{
    delete m_ui;
}

void CSelectGroupDlg::setGroup(QByteArray group)
{
    // Text outside the alphabet is kept as the group but gives index -1, so neither a grid cell
    // nor the clear cell is painted as current.
    m_group = group;
    m_currentIndex = m_groups.indexOf(QString::fromLatin1(group));
    update();
}

void CSelectGroupDlg::selectIndex(int index)
{
    // The group and index are stored before accept(), because whoever waits for the dialog reads
    // group() as soon as it finishes. An ignored index leaves both the choice and the dialog as
    // they were.
    if (index == ClearIndex) {
        m_group.clear();
        m_currentIndex = -1;
    } else if (index >= 0 && index < m_groups.size()) {
        m_currentIndex = index;
        m_group = m_groups.at(index).toLatin1();
    } else {
        return;
    }
    update();
    accept();
}

QRect CSelectGroupDlg::titleRect()
{
    // With the present constants the title is 177 - 4 - 14 = 159 pixels wide.
    return QRect(kTitleLeft, 0, kClearLeft - kTitleGap - kTitleLeft, kTitleHeight);
}

QString CSelectGroupDlg::clearText()
{
    return tr("无");
}

QRect CSelectGroupDlg::clearCellRect()
{
    // One step plus one cell is 44 pixels, so the right edge lines up with that of the ninth
    // column.
    return QRect(kClearLeft, kClearTop, kCellStep + kCellSize, kCellSize);
}

void CSelectGroupDlg::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if (clearCellRect().contains(pos)) {
        selectIndex(ClearIndex);
        return;
    }
    // Cells are 20 pixels wide on a step of 24, so a press in the 4 pixel gap between two of them
    // matches nothing and leaves the dialog open.
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        if (it.value().contains(pos)) {
            selectIndex(it.key());
            return;
        }
    }
}

void CSelectGroupDlg::keyPressEvent(QKeyEvent *event)
{
    if (CHostContext::instance().shortcutKeys().first(keyEventText(event)) == Quillon::ShortCutLinkGroup && isVisible())
        hide();

    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        selectIndex(ClearIndex);
        return;
    }
    // The match is case sensitive, as upper and lower case letters are different groups. A key
    // without text, such as an arrow, finds no entry.
    const int index = m_groups.indexOf(event->text());
    if (index >= 0)
        selectIndex(index);
}

void CSelectGroupDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    skin.fillRect(&painter, QRectF(rect()), QStringLiteral("PanelGroupDlgBack"));
    skin.drawRoundRect(&painter, QRectF(rect().adjusted(0, 0, -1, -1)), 5.0, QStringLiteral("PanelGroupDlgBorder"),
                       Qt::SolidLine, 1.0);
    const QRect titleRect = CSelectGroupDlg::titleRect();
    skin.drawText(&painter, QRectF(titleRect), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PanelGroupTitleTxt"),
                  QStringLiteral("PanelGroupTitle"), m_title);
    skin.drawLine(&painter, QStringLiteral("PanelGroupSeparator"), QPointF(0, titleRect.bottom()),
                  QPointF(width(), titleRect.bottom()), Qt::SolidLine, 1.0);
    // The selection fill is inset by one pixel to keep the border visible, and the character is
    // drawn last so that the fill does not hide it.
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        const bool current = it.key() == m_currentIndex;
        skin.drawRoundRect(&painter, QRectF(it.value()), 1.0, QStringLiteral("PanelGroupBtnTxt"), Qt::SolidLine, 1.0);
        if (current)
            skin.fillRect(&painter, QRectF(it.value().adjusted(1, 1, -1, -1)), QStringLiteral("PanelGroupSelBg"));
        skin.drawText(&painter, QRectF(it.value()), Qt::AlignCenter,
                      current ? QStringLiteral("PanelGroupSelTxt") : QStringLiteral("PanelGroupBtnTxt"),
                      QStringLiteral("PanelGroupBtnTitle"), m_groups.at(it.key()));
    }
    // No group chosen: the clear cell is the current one.
    const QRectF clear(clearCellRect());
    skin.drawRoundRect(&painter, clear, 1.0, QStringLiteral("PanelGroupBtnTxt"), Qt::SolidLine, 1.0);
    if (m_group.isEmpty())
        skin.fillRect(&painter, clear.adjusted(1, 1, -1, -1), QStringLiteral("PanelGroupSelBg"));
    skin.drawText(&painter, clear, Qt::AlignCenter,
                  m_group.isEmpty() ? QStringLiteral("PanelGroupSelTxt") : QStringLiteral("PanelGroupBtnTxt"),
                  QStringLiteral("PanelGroupBtnTitle"), clearText());
}

void CSelectGroupDlg::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Accepting also hides the dialog and takes its activation away; the isVisible() test keeps
    // that from turning into a rejection.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        reject();
}
