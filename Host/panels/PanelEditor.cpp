#include "panels/PanelEditor.h"

#include "core/FileAccess.h"

CPanelEditor::CPanelEditor(QWidget *parent)
    : QWidget(parent)
{
}

CPanelEditor::~CPanelEditor() = default;

QJsonObject CPanelEditor::configure() const
{
    warnNotBuilt(Q_FUNC_INFO);
    return QJsonObject();
}

void CPanelEditor::keyguyFinished(QJsonObject content)
{
    Q_UNUSED(content)
    warnNotBuilt(Q_FUNC_INFO);
}
