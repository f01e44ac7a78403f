// Bulgarian captions for the browser's page-setup dialog, one control at a time, as the browser
// customizer reports the dialog's controls.
#pragma once

#include <QString>

class QWidget;

void translatePageSetup(QWidget* dialog, const QString& className, QWidget* control,
                        const QString& controlText);
