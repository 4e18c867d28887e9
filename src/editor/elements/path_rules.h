// SPDX-License-Identifier: MIT
// Rules of file-system paths kept by path and file-name elements: relative forms and resolving.
#pragma once

#include <QString>

namespace corvina {

// Linux paths: "/" separates components and is the root; names compare case-sensitively.
// A path written by a Windows build (a drive letter "C:", a server "\\server", or a
// backslash path) is foreign: it is kept and shown as it is, never made relative, never
// resolved, and it never exists here.
bool IsForeignPath(const QString &Path);
// A Linux path that starts at the root.
bool IsAbsolutePath(const QString &Path);
bool EndsWithDelimiter(const QString &Path);
// The path with a trailing delimiter ("/", or "\" for a foreign path); empty stays empty.
QString WithTrailingDelimiter(const QString &Path);
// The folder of a file name, with its trailing "/"; empty when the name has no folder.
QString FolderOfFile(const QString &FileName);

// The relative form of Target against the folder Base: "./" when Target is inside Base,
// "../" steps otherwise. Target is returned unchanged when either is empty, either is not
// an absolute Linux path, or they share nothing but the root (a relative form that climbs
// to "/" would break as soon as the document moves). A trailing "/" of Target is kept;
// without one, none is added.
QString MakeRelativePath(const QString &Target, const QString &Base);

// Resolves the stored text Stored against the folder Base: "." is skipped, ".." removes a
// component (never climbing above "/"). A relative text written with "\" by another build
// reads the same. Absolute and foreign texts, and any text when Base is empty or not
// absolute, come back unchanged.
QString ExpandRelativePath(const QString &Base, const QString &Stored);

}  // namespace corvina
