#pragma once
// One panel of a custom page or a floating toolbox dialog: a caption bar, an
// optional switch bar and the content built from its panel description.

#include <QByteArray>
#include <QJsonObject>
#include <QWidget>

class CPanelEditor : public QWidget
{
    Q_OBJECT

public:
    explicit CPanelEditor(QWidget *parent = nullptr);
    ~CPanelEditor() override;

    // The panel's description as it stands now.
    QJsonObject configure() const;

public slots:
    // A keyboard-wizard result for the panel.
    void keyguyFinished(QJsonObject content);

signals:
    // The user picked another link group for the panel.
    void signalGroupChanged(QByteArray group);
};
