// SPDX-License-Identifier: MIT
// The information box: the closing stop of the current language and the message box itself.
#include "widgets/information_box.h"

#include <QApplication>
#include <QMessageBox>

#include "foundation/localization.h"

namespace corvina {

QString InformationText(const QString &Text) {
  return TLocalization::WithClosingStop(Text, Localization().Language());
}

void ShowInformationBox(QWidget *Parent, const QString &Text) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
  QMessageBox::information(Parent, QGuiApplication::applicationDisplayName(),
                           InformationText(Text));
}

}  // namespace corvina
