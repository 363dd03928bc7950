#pragma once
// The framework's settings dialog: quote server, push service and the
// simulated quote switches (Level-2, disconnect) for trying the host's paths.

#include <QDialog>

class QCheckBox;

namespace Quillon {

class CConfigDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CConfigDialog(QWidget *parent = nullptr);

private:
    void apply();

    QCheckBox *m_push = nullptr;
    QCheckBox *m_level2 = nullptr;
};

} // namespace Quillon
