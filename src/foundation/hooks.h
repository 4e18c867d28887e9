// SPDX-License-Identifier: MIT
// The registry of upward hooks: how a higher layer installs itself into a lower one.
#pragma once

#include <QStringList>

namespace corvina {

// A seam: one table of function pointers through which a lower layer calls up. The lower layer
// defines the table and one seam object for it at namespace scope in its own source file, so
// the seam joins the registry when the program starts; the higher layer fills the table in its
// layer's installer (see docs/hooks.md). Until then every pointer is null and the caller skips
// the call.
class THookSeamBase {
 public:
  explicit THookSeamBase(const char *Name);
  THookSeamBase(const THookSeamBase &) = delete;
  THookSeamBase &operator=(const THookSeamBase &) = delete;

  const char *Name() const { return m_name; }
  bool Installed() const { return m_installed; }

 protected:
  ~THookSeamBase() = default;
  bool m_installed = false;

 private:
  const char *m_name;
};

template <class THooks>
class THookSeam : public THookSeamBase {
 public:
  using THookSeamBase::THookSeamBase;

  const THooks &Hooks() const { return m_hooks; }
  const THooks *operator->() const { return &m_hooks; }

  // Replaces the whole table; an empty table ({}) takes the layer out again.
  void Install(const THooks &Hooks) {
    m_hooks = Hooks;
    m_installed = true;
  }
  void Uninstall() {
    m_hooks = THooks{};
    m_installed = false;
  }

 private:
  THooks m_hooks{};
};

// Names of the seams linked into the program that nothing has installed, in the order they
// joined the registry. The program reports them at start-up.
QStringList MissingHooks();

}  // namespace corvina
