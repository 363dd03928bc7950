#include "pages/GridItem.h"

#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "core/ViewTemplateStore.h"
#include "pages/TemplateCaption.h"
#include "widgets/ImageButton.h"

#include <QVariant>

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Taller tiles have room for the hover strip.
const int kCaptionMinTileHeight = 80;
// The hover strip lies this far inside the tile's top, left and right edges.
const int kCaptionInset = 10;
const int kCaptionHeight = 40;

} // namespace

CGridItem::CGridItem(const QString &icon, const QString &label, const QString &text, const QString &tooltip,
                     bool editable, bool user, bool hideText, QWidget *parent)
    : CGridTile(parent)
    , m_label(label)
    , m_text(text)
{
    setupForm();
    setProperty("Grid_Item", true);

    if (icon == QLatin1String("EmptyView"))
        m_text = tr("添加后展示为空白页面，可自定义编辑模板内容");
    else
        m_text = shownText(m_text);

    if (user) {
        // Only a picture the program named: a template naming anything else shows none.
        const QString path = CHostContext::instance().templates().picturePath(icon);
        if (!path.isEmpty())
            m_icon->setImageFiles(path, QString(), QString(), QString());
    } else {
        m_icon->setImages(QStringLiteral("panel/") + icon, QString(), QString(), QString());
    }
    if (hideText)
        m_lineEdit->hide();

    // The label stays whole: the tile's template is found by it.
    m_textLabel->setText(LayoutBounds::shownName(m_label));
    showText();
    setToolTip(tooltip);
    setMouseTracking(true);

    m_editable = editable;
    if (!editable)
        m_lineEdit->setReadOnly(true);

    QObject::connect(m_icon, &QPushButton::clicked, this, &CGridItem::clicked);
    // Connected after filling the line, so construction emits nothing. The tile's own
    // changes of the line are quiet (showText): what arrives here is the user's edit.
    QObject::connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString &line) {
        m_text = line;
        emit textChanged(line, this);
    });

    m_textLabel->setProperty("GridItem", true);
    m_lineEdit->setProperty("GridItemLine", true);
    m_lineEdit->installEventFilter(this);
}

void CGridItem::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CGridItem"));
    resize(177, 107);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(QString());

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *iconRow = new QHBoxLayout();
    iconRow->setObjectName(QStringLiteral("horizontalLayout"));
    iconRow->setSpacing(0);
    iconRow->setContentsMargins(11, 11, 11, 0);
    m_icon = new CImageButton(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    iconRow->addWidget(m_icon);
    grid->addLayout(iconRow, 0, 0);

    auto *textColumn = new QVBoxLayout();
    textColumn->setObjectName(QStringLiteral("verticalLayout"));
    textColumn->setSpacing(6);
    textColumn->setContentsMargins(11, 12, -1, 14);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text"));
    m_textLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = m_textLabel->font();
    font.setPointSize(16);
    m_textLabel->setFont(font);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textColumn->addWidget(m_textLabel);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setMaxLength(LayoutBounds::MaxNameLength);
    m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;;border-width:0;border-style:outset}"));
    textColumn->addWidget(m_lineEdit);
    grid->addLayout(textColumn, 1, 0);
}

void CGridItem::setLabel(const QString &label)
{
    m_label = label;
    m_textLabel->setText(LayoutBounds::shownName(label));
}

void CGridItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    showText();
    emit textChanged(m_text, this);
}

void CGridItem::restoreText(const QString &stored)
{
    m_text = shownText(stored);
    showText();
}

void CGridItem::showText()
{
    const QSignalBlocker quiet(m_lineEdit);
    if (m_editing) {
        // The whole description, and room for it: the cap holds what is typed, never what is stored.
        m_lineEdit->setMaxLength(std::max(int(LayoutBounds::MaxNameLength), int(m_text.size())));
        m_lineEdit->setText(m_text);
    } else {
        m_lineEdit->setText(LayoutBounds::shownName(m_text));
        m_lineEdit->setMaxLength(LayoutBounds::MaxNameLength);
        // From its beginning: a text wider than the line would show its end.
        m_lineEdit->setCursorPosition(0);
    }
}

void CGridItem::setEditing(bool editing)
{
    if (editing == m_editing || m_lineEdit->isReadOnly())
        return;
    m_editing = editing;
    showText();
}

QString CGridItem::shownText(const QString &stored)
{
    return stored.isEmpty() ? tr("介绍介绍内容") : stored;
}

QRect CGridItem::captionRect() const
{
    return QRect(kCaptionInset, kCaptionInset, width() - 2 * kCaptionInset, kCaptionHeight);
}

CTemplateCaption *CGridItem::caption()
{
    if (m_caption || !m_editable)
        return m_caption;
    m_caption = new CTemplateCaption(this);
    m_caption->hide();
    m_caption->setGeometry(captionRect());
    // The label at the moment of the click, which a rename may have changed.
    QObject::connect(m_caption->deleteButton(), &QPushButton::clicked, this,
                     [this] { emit onDeleteClicked(m_label, this); });
    QObject::connect(m_caption->editButton(), &QPushButton::clicked, this,
                     [this] { emit onEditClicked(m_label, this); });
    QObject::connect(m_caption->exportButton(), &QPushButton::clicked, this,
                     [this] { emit onExportClicked(m_label, this); });
    return m_caption;
}

void CGridItem::enterEvent(QEvent *event)
{
    CGridTile::enterEvent(event);
    if (m_editable && height() > kCaptionMinTileHeight && caption()->isHidden()) {
        m_caption->show();
        m_caption->raise();
    }
}

void CGridItem::leaveEvent(QEvent *event)
{
    CGridTile::leaveEvent(event);
    if (m_caption)
        m_caption->hide();
}

void CGridItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintTile(painter, QMargins(0, 0, 1, 1), QStringLiteral("PanelFocus"), QMargins(1, 1, 1, 1),
              QStringLiteral("PanelItemBg"));
}

bool CGridItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_lineEdit)
        return CGridTile::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // The line edits the whole description; only a line at rest shows it cut.
        setEditing(true);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit editStarted();
        break;
    }
    case QEvent::FocusOut: {
        // A box or a popup over the window leaves the edit as it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            setEditing(false);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        // Input that reaches the line without its focus edits the whole text too.
        setEditing(true);
        break;
    default: break;
    }
    return CGridTile::eventFilter(watched, event);
}

void CGridItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_caption)
        m_caption->setGeometry(captionRect());
}
