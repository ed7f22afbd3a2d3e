/*
 * Turns help page names into files under the resources' Help folder and hands them to the
 * desktop's default viewer; a missing file or a failed open goes to reportProblem, which by
 * default shows a warning box over the owner.
 */
#include "app/dialogs/HelpClass.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "platform/ui/ModalRunner.h"
#include "platform/ui/Resources.h"

HelpClass::HelpClass(QWidget* owner) : owner_(owner)
{
    // The lambda captures this, so a copied HelpClass would still report through the original's
    // owner.
    reportProblem = [this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, "Help", text, QMessageBox::Ok, owner_);
        ui::runModal(box);
    };
}

// For example, "index.html" becomes resourcePath("Help/index.html").
QString HelpClass::pagePath(const QString& page) { return QString::fromStdString(ui::resourcePath("Help/" + page.toStdString())); }

void HelpClass::showIndex_Click() { openPage(indexPage); }

void HelpClass::showHelp_Click() { openPage(contentsPage); }

void HelpClass::openPage(const QString& page)
{
    const QString path = pagePath(page);
    // Existence is checked first, so a missing page gets a different message from a page nothing
    // could open.
    if (!QFileInfo(path).isFile()) {
        reportProblem("The help page " + QDir::toNativeSeparators(path) + " could not be found.");
        return;
    }
    // A file URL goes to the desktop's viewer directly: no shell sees the path.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        reportProblem("The help page " + QDir::toNativeSeparators(path) +
                      " could not be opened: no program to show it was found.");
}
