// SPDX-License-Identifier: MIT
// Window placement kept in a knot: position, size and the maximised state of a top-level widget.
#pragma once

class QWidget;

namespace corvina {

class TKnot;

// A resizable window with a maximise button that was stored maximised is maximised, and
// nothing else is read. Otherwise, when "Left" is stored, the window is moved to "Left" and
// "Top" and, if it is frameless or resizable, resized to "Width" and "Height"; a position
// that would put the window beyond the desktop (all screens together) keeps the current one.
void ReadFormPlacement(const TKnot &Knot, QWidget &Form);

// "Maximized" for a resizable window with a maximise button (and nothing more when it is
// maximised); then "Left" and "Top", and "Width" and "Height" for frameless and resizable
// windows.
void WriteFormPlacement(TKnot &Knot, const QWidget &Form);

}  // namespace corvina
