// SPDX-License-Identifier: MIT
// Window placement kept in a knot: position, size and the maximised state of a top-level widget.
#pragma once

#include <QStringView>

class QWidget;

namespace corvina {

class TKnot;

// Whether the window system lets a program place its own windows. Wayland does not: there a
// window's position is the compositor's, and only its size and maximised state are ours.
bool ClientPlacesWindows(QStringView PlatformName);
// The same for the running platform (QGuiApplication::platformName()).
bool ClientPlacesWindows();

// A resizable window with a maximise button that was stored maximised is maximised, and
// nothing else is read. Otherwise, when "Left" is stored, the window is moved to "Left" and
// "Top" and, if it is frameless or resizable, resized to "Width" and "Height"; a position
// that would put the window beyond the desktop (all screens together) keeps the current one.
// Where the program cannot place windows (CanPlace false) the position is not read: only a
// stored "Width" and "Height" are.
void ReadFormPlacement(const TKnot &Knot, QWidget &Form, bool CanPlace);
void ReadFormPlacement(const TKnot &Knot, QWidget &Form);

// "Maximized" for a resizable window with a maximise button (and nothing more when it is
// maximised); then "Left" and "Top", and "Width" and "Height" for frameless and resizable
// windows. Where the program cannot place windows the position is not known: a stored one
// (from a session that could place) is kept as it is.
void WriteFormPlacement(TKnot &Knot, const QWidget &Form, bool CanPlace);
void WriteFormPlacement(TKnot &Knot, const QWidget &Form);

}  // namespace corvina
