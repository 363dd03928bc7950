/*
 * Builds a frameless dialog with a fixed-height caption bar above an empty content widget, and
 * passes navigation keys to the panels of a layout engine. The engine is only borrowed: it may be
 * null, but otherwise must outlive the dialog's key handling.
 */
#include "views/HisDlg.h"

#include "views/LayoutImplement.h"
#include "widgets/CaptionBar.h"

#include <Quillon/Quillon.h>

#include <QKeyEvent>
#include <QVBoxLayout>

CHisDlg::CHisDlg(CLayoutImplement *engine, QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
{
    // The caption bar reads the flags once, when it is made.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_caption->setFixedHeight(30);
    m_layout->addWidget(m_caption);
    m_content = new QWidget(this);
    m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_layout->addWidget(m_content);
}

CHisDlg::~CHisDlg()
{
    // The content goes first, with whatever was placed in it, while the caption bar and the dialog
    // still exist. Deleting a child also takes it off its parent's list, so the base destructor
    // does not meet it again.
    delete m_content;
    m_content = nullptr;
    delete m_layout;
    m_layout = nullptr;
    delete m_caption;
    m_caption = nullptr;
}

void CHisDlg::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: accept(); return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Each panel gets the key. The title is read again only after a page key, once the panels
        // have handled it.
        if (m_engine) {
            for (Quillon::CQuillonWidget *panel : m_engine->panels())
                panel->preEvent(event);
            if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
                setWindowTitle(m_engine->title());
        }
        event->accept();
        return;
    default:
        // Return must not press a default button here.
        return;
    }
}
