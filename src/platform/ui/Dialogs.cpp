// File, folder, save and colour dialogs shown through the modal runner.
#include "platform/ui/Dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "platform/ui/ModalRunner.h"

namespace ui {
namespace {

// Splits on every '|' without trimming; an empty string gives one empty part.
QStringList parts(const std::string& pairs)
{
    return QString::fromStdString(pairs).split(QLatin1Char('|'));
}

// Cancelling, an empty selection and an empty first path all give nothing; only the first selected
// path is kept.
std::optional<std::string> firstSelection(QFileDialog& dialog)
{
    if (runModal(dialog) != OK)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    return files.front().toStdString();
}

}  // namespace

// Parts are read in pairs, so an odd last description is dropped. "PDB files|*.pdb;*.ent" gives
// "PDB files (*.pdb *.ent)": semicolons become spaces because Qt separates patterns by spaces, and
// filters are joined with ";;".
QString nameFilters(const std::string& pairs)
{
    const QStringList p = parts(pairs);
    QStringList filters;
    for (int i = 0; i + 1 < p.size(); i += 2) {
        const QString description = p[i].trimmed();
        const QString patterns = QString(p[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        // Qt reads the patterns from the parentheses; a description that already shows them is used as it is.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// "Wrl|*.wrl;*.x3d" takes the first pattern "*.wrl" and gives "wrl"; "*.*" leaves "*", which holds
// a wildcard and gives empty, as do fewer than two parts or a pattern without a dot.
QString defaultSuffix(const std::string& pairs)
{
    const QStringList p = parts(pairs);
    if (p.size() < 2)
        return {};
    const QString first = p[1].split(QLatin1Char(';')).front().trimmed();
    const int dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString suffix = first.mid(dot + 1);
    return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) ? QString() : suffix;
}

QString startFolder()
{
    return QDir::homePath();
}

void useOwnDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
}

// Everything is set again on each run because the dialog is reused; an empty folder leaves the
// dialog where it already is.
std::optional<std::string> runOpenDialog(QFileDialog& dialog, const std::string& filter, const QString& folder)
{
    useOwnDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilters(filter));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    return firstSelection(dialog);
}

std::optional<std::string> chooseSaveFile(QWidget* parent, const std::string& filter, const QString& folder,
                                          const QString& title)
{
    QFileDialog dialog(parent, title, folder);
    useOwnDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilters(filter));
    // Qt appends this suffix when the user types a name with no extension; an empty suffix appends
    // nothing.
    dialog.setDefaultSuffix(defaultSuffix(filter));
    return firstSelection(dialog);
}

std::optional<std::string> chooseFolder(QWidget* parent, const QString& description)
{
    QFileDialog dialog(parent, description);
    useOwnDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return firstSelection(dialog);
}

std::optional<std::array<int, 3>> runColourDialog(QColorDialog& dialog)
{
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (runModal(dialog) != OK)
        return std::nullopt;
    const QColor c = dialog.selectedColor();
    // A chosen colour that is not valid is treated like a cancel.
    if (!c.isValid())
        return std::nullopt;
    return std::array<int, 3>{c.red(), c.green(), c.blue()};
}

QSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen this is a default QSize, which is invalid, so callers must check it
    // before use.
    return screen ? screen->size() : QSize();
}

}  // namespace ui
