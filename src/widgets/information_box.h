// SPDX-License-Identifier: MIT
// The program's information box: every information message is shown through it.
#pragma once

#include <QString>

class QWidget;

namespace corvina {

// Text as an information box shows it: closed by the full stop of the current language
// (TLocalization::WithClosingStop). Code that records its messages instead of showing them
// passes them through this too, so they read as the box would show them.
QString InformationText(const QString &Text);

// Shows InformationText(Text) in a message box of Parent with the program's title as
// caption; nothing without a widget application.
void ShowInformationBox(QWidget *Parent, const QString &Text);

}  // namespace corvina
