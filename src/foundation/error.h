// SPDX-License-Identifier: MIT
// The program's error: a user-readable text that ends the command that raised it.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace corvina {

// Failures of the file system, the network and the like raise an EError whose message the
// application shows in a message box. Errors caused by data never raise: they become
// element messages.
class EError : public std::exception {
 public:
  explicit EError(QString Message) : m_message(std::move(Message)), m_what(m_message.toUtf8()) {}
  const QString &Message() const { return m_message; }
  const char *what() const noexcept override { return m_what.constData(); }

 private:
  QString m_message;
  QByteArray m_what;
};

}  // namespace corvina
