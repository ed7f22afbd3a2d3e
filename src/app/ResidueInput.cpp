// Residue colouring and labelling handlers of the page "Residue Colouring" (and "Colour Chains").
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QSlider>

#include "app/ColourChoice.h"
#include "app/CommandParts.h"
#include "app/MainWindow.h"
#include "app/dialogs/MoveableMessageBoxDialog.h"
#include "platform/ui/ModalRunner.h"

namespace Qen {

namespace {

// One byte per character, so that the 30-character limit and the one-character chain stay what the user sees.
std::string narrow(const QString& text) { return text.toLatin1().toStdString(); }

template <class F>
void onResidues(Form1& w, F command)
{
    ResiduePage& page = w.commands().residues;
    page.residueText = narrow(w.resStringText->text());
    page.chainText = narrow(w.chainIDBox->text());
    page.resultsText = w.resultsString->text().toStdString();
    command(page);
    // Only the reset paths change the two boxes.
    if (narrow(w.resStringText->text()) != page.residueText)
        w.resStringText->setText(QString::fromLatin1(page.residueText.c_str()));
    if (narrow(w.chainIDBox->text()) != page.chainText)
        w.chainIDBox->setText(QString::fromLatin1(page.chainText.c_str()));
    w.resultsString->setText(QString::fromStdString(page.resultsText));
    QString list = QString::fromStdString(page.listText);
    list.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (w.residueListBox->toPlainText() != list)
        w.residueListBox->setPlainText(list);
}

}  // namespace

Vector3d Form1::getColor() { return chooseColour(*colorDialog1); }

void Form1::colourChains_Click() { commands().view->toggleBackboneColours(); }

void Form1::performSearch_Click()
{
    onResidues(*this, [](ResiduePage& p) { p.colour(); });
}

void Form1::removeRes_Click()
{
    onResidues(*this, [](ResiduePage& p) { p.revert(); });
}

void Form1::removeAll_Click()
{
    onResidues(*this, [](ResiduePage& p) { p.revertAll(); });
}

void Form1::displayChainList_Click()
{
    MoveableMessageBoxDialog box(this);
    box.setMessageTitle(QStringLiteral("List of Chains found in the PDB file"));
    box.setPictureVisibility(false);
    const std::string chains = commands().view->getListOfChains();
    // A blank chain is held as NUL, which would cut the text short: it is shown as the blank it was.
    QString text = QString::fromLatin1(chains.data(), qsizetype(chains.size()));
    text.replace(QChar(0), QChar(' '));
    box.setMessageText(QStringLiteral("List of Chains: ") + text);
    ui::runModal(box, QPoint(100, 100));
}

void Form1::showResidueBeingTouched_CheckedChanged()
{
    commands().view->setShowResidueBeingTouched(showResidueBeingTouched->isChecked());
}

// "near camera" and "close to probe" exclude each other; unticking one leaves the other as it is.
void Form1::showResidueLabels_CheckedChanged()
{
    commands().view->setShowResidueLabels(showResidueLabels->isChecked());
    if (showResidueLabels->isChecked())
        labelResCloseToProbe->setChecked(false);
}

void Form1::labelResCloseToProbe_CheckedChanged()
{
    commands().view->setShowCloseResidueLabels(labelResCloseToProbe->isChecked());
    if (labelResCloseToProbe->isChecked())
        showResidueLabels->setChecked(false);
}

void Form1::sortLabels_CheckedChanged() { commands().view->setVaryTransparency(sortLabels->isChecked()); }

void Form1::percentageResidues_Scroll()
{
    const int value = percentageResidues->value();
    percentageResidueToLabel->setText(QString::number(value) + QStringLiteral("%"));
    commands().view->setPercentageOfResiduesToLabel(float(value));
}

// The window's event filter has consumed the wheel: the track bar keeps its value.
void Form1::percentageResidues_MouseWheel() { sortLabels->setFocus(Qt::MouseFocusReason); }

void Form1::fontSizeSmall_Click() { commands().view->setFontSizeSmall(); }
void Form1::fontSizeMedium_Click() { commands().view->setFontSizeMedium(); }
void Form1::fontSizeLarge_Click() { commands().view->setFontSizeLarge(); }

}  // namespace Qen
