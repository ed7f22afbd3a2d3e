// The file, folder, save and colour dialogs and the screen size, as the program's commands use them.
#pragma once

#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <string>

class QColorDialog;
class QFileDialog;
class QWidget;

namespace ui {

// "PDB files (*.pdb)|*.pdb|All (*.*)|*.*" (description and pattern pairs) as a Qt name filter list.
QString nameFilters(const std::string& pairs);
// The extension of the first pattern ("*.WRL" gives "WRL"), empty when it has none or a wildcard.
QString defaultSuffix(const std::string& pairs);

// The folder the open and save dialogs start in: the user's home. The file system's root, where a save dialog
// would otherwise start, is not writable by a user.
QString startFolder();

// Each returns the chosen path, or nothing when the user cancelled. Paths are UTF-8.
// The open dialog is kept by its owner and reused, but each run starts again in `folder` (File > Open passes the
// home folder): only the dialog's size and view mode carry over from one run to the next.
std::optional<std::string> runOpenDialog(QFileDialog& dialog, const std::string& filter, const QString& folder);
std::optional<std::string> chooseSaveFile(QWidget* parent, const std::string& filter, const QString& folder,
                                          const QString& title);
std::optional<std::string> chooseFolder(QWidget* parent, const QString& description);

// A colour of three 0-255 components, or nothing when cancelled.
std::optional<std::array<int, 3>> runColourDialog(QColorDialog& dialog);

// A file dialog of Qt's own (not the desktop's), so that it runs in our modal runner and tests can drive it.
void useOwnDialog(QFileDialog& dialog);

// Width and height of the primary screen in pixels.
QSize primaryScreenSize();

}  // namespace ui
