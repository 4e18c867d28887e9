// SPDX-License-Identifier: MIT
// The filer base: the borrowed or own knot.
#include "model/scheme_filer.h"

#include "foundation/knot.h"

namespace corvina {

TSchemeFiler::TSchemeFiler(uint8_t Mode, uint8_t Options, TKnot *Knot)
    : m_mode(Mode), m_options(Options), m_knot(Knot) {
  if (!m_knot) {
    m_ownKnot = std::make_unique<TKnot>();
    m_knot = m_ownKnot.get();
  }
}

TSchemeFiler::~TSchemeFiler() = default;

}  // namespace corvina
