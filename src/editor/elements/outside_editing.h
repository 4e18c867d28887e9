// SPDX-License-Identifier: MIT
// Editing a data value in an outside program: settings, temporary files, starting, applying.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "foundation/property.h"

namespace corvina {

class TCustomDataElement;
class TSchemeLoader;
struct TLaunchApplication;

// One outside-editor group: "DefaultAction" ("" the desktop's application for the type,
// "CustomEditor" the program named by "CustomEditor", "None" no outside editing) and
// "CustomEditor" (a program file).
class TExternalEditorSettings : public TProperty {
 public:
  TExternalEditorSettings(TProperty *Parent, const QString &Name);

  TEnumProperty &DefaultAction() { return *m_defaultAction; }
  TStringProperty &CustomEditor() { return *m_customEditor; }

 private:
  TEnumProperty *m_defaultAction;   // owned by the group
  TStringProperty *m_customEditor;  // owned by the group
};

enum : int { eaDefault = 0, eaCustomEditor = 1, eaNone = 2 };

// The group "Data" with its five outside-editor groups. The program has one, created on
// first use without a parent; the settings tree attaches it under "Sheet" and detaches it
// before freeing that group.
class TDataElementSettings : public TProperty {
 public:
  explicit TDataElementSettings(TProperty *Parent, const QString &Name = QStringLiteral("Data"));

  // The group of a type code's table row.
  TExternalEditorSettings &EditorFor(int Code);

 private:
  TExternalEditorSettings *m_groups[5];  // owned by the group
};
TDataElementSettings &DataElementSettings();

// The question outside editing and the launcher ask the user; tests replace it. Starting
// programs and opening files goes through the desktop seam (FileLauncherHooks).
struct TOutsideEditingHooks {
  // Asks before a file that could run as a program is opened; true to go on.
  std::function<bool(const QString &File)> ConfirmRisky;
};
TOutsideEditingHooks &OutsideEditingHooks();

// The extension a file for Type gets: control characters and " * / : < > ? \ | removed,
// cut to 260 characters.
QString EditingFileExtension(const QString &Type);
// Creates "File<n>.<ext>" in Folder exclusively (never following or replacing a planted
// name), readable and writable by the user alone, with the first free n from 1, and writes
// Bytes into it. Returns its path, or empty with Error set.
QString CreateEditingFile(const QString &Folder, const QString &Type, const QByteArray &Bytes,
                          QString &Error);
// Deletes File when this process created it; leaves any other file alone.
void DeleteOwnEditingFile(const QString &File);
// Writes Bytes to a new file of the program's own making: under Previous when that name is
// free, else the next free number in its folder. Returns its path, or empty.
QString RecreateEditingFile(const QString &Previous, const QByteArray &Bytes);
// Whether a stored editing file name is one the program makes for the element: "File<n>.<ext>"
// with the element's extension, in the document's folder or the temporary folder, and not a
// link. Otherwise the loader reports it and the mode is dropped.
bool AcceptStoredEditingFile(TCustomDataElement &Element, const QString &File,
                             TSchemeLoader &Loader);
// Whether opening File could run something: an executable or script type, a desktop entry,
// or the execute bit.
bool IsRiskyToOpen(const QString &File);

// The Edit submenu's choice that lets the user pick any program with the open dialog.
QString OpenWithChoice();
// The programs the desktop registers for the element's type (the Edit submenu), the
// default first; none without a launcher.
QList<TLaunchApplication> OutsideEditors(TCustomDataElement &Element);

// Starts outside editing of Element (Edit, Enter, double click), inside one undo group.
// Choice picks the program: empty for what the element's editor group says, a desktop
// application's id from OutsideEditors, or OpenWithChoice(). In the editing mode the
// program is started again on the existing file. Returns false (after reporting, unless the
// user said no or cancelled) when it did not start.
bool StartOutsideEditing(TCustomDataElement &Element, const QString &Choice = QString());
// Takes the edited file as the new value, deletes it and ends the mode.
bool ApplyOutsideEditing(TCustomDataElement &Element);
// Deletes the file and ends the mode.
void CancelOutsideEditing(TCustomDataElement &Element);
// Whether the Edit command and Enter can start editing for the element as it stands.
bool CanEditOutside(TCustomDataElement &Element);

// Watches File, the element's file of outside editing (empty: stops watching), so that the
// element hears when the outside program saves it (TCustomDataElement::OutsideFileSaved).
// Works only while the application object exists; elsewhere it does nothing.
void WatchEditingFile(TCustomDataElement *Element, const QString &File);

}  // namespace corvina
