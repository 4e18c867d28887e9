// SPDX-License-Identifier: MIT
// Anchor of the resource library; the resources themselves are registered by Qt.
namespace corvina {
void LinkResources() {}
}  // namespace corvina
