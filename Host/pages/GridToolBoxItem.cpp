/*
 * Builds a tile with a skin picture above a centred caption. The constructor has setupForm() make
 * the child widgets and then fills them. Clicks on the picture and on the rest of the tile end in
 * the same clicked() signal.
 */
#include "pages/GridToolBoxItem.h"

#include "widgets/ImageButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QVariant>

CGridToolBoxItem::CGridToolBoxItem(const QString &icon, const QString &label, const QString &tooltip, QWidget *parent)
    : CGridTile(parent)
    , m_label(label)
{
    // Must come first: it creates m_icon and m_textLabel, which the lines below use.
    setupForm();
    setProperty("Grid_ToolBox_Item", true);
    m_icon->setImages(QStringLiteral("panel/") + icon, QString(), QString(), QString());
    m_textLabel->setText(label);
    setToolTip(tooltip);
    // Without tracking, Qt sends move events only while a button is held, and the base class
    // repaints on moves.
    setMouseTracking(true);
    // The button takes its own mouse events, so the tile's press and release handlers don't see
    // them.
    QObject::connect(m_icon, &QPushButton::clicked, this, &CGridToolBoxItem::clicked);
    m_textLabel->setProperty("GridToolBoxItem", true);
}

void CGridToolBoxItem::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CGridToolBoxItem"));
    resize(177, 78);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(116, 78);
    setStyleSheet(QString());

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *iconRow = new QHBoxLayout();
    iconRow->setObjectName(QStringLiteral("horizontalLayout"));
    iconRow->setSpacing(0);
    // At the minimum width of 116 the side margins leave 116 - 86 = 30, exactly the picture's
    // maximum width.
    iconRow->setContentsMargins(43, 0, 43, 0);
    m_icon = new CImageButton(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_icon->setMaximumSize(30, 30);
    iconRow->addWidget(m_icon);
    grid->addLayout(iconRow, 0, 0);

    auto *textRow = new QHBoxLayout();
    textRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    textRow->setSpacing(0);
    // Equal expanding spacers on both sides keep the caption centred.
    textRow->addItem(new QSpacerItem(40, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text"));
    m_textLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = m_textLabel->font();
    font.setPointSize(16);
    m_textLabel->setFont(font);
    m_textLabel->setAlignment(Qt::AlignCenter);
    textRow->addWidget(m_textLabel);
    textRow->addItem(new QSpacerItem(40, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(textRow, 1, 0);
}

void CGridToolBoxItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At 177 by 78 the frame starts at (17, 0) and measures 142 by 77; the fill starts at (18, 1)
    // and measures 141 by 76.
    paintTile(painter, QMargins(17, 0, 18, 1), QStringLiteral("PanelToolBoxFocus"), QMargins(18, 1, 18, 1),
              QStringLiteral("PanelToolBoxItemBg"));
}
