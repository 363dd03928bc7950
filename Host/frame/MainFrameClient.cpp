/*
 * Builds the form's widgets on this widget as it is constructed.
 */
#include "frame/MainFrameClient.h"

CMainFrameClient::CMainFrameClient(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
}

CMainFrameClient::~CMainFrameClient() = default;
