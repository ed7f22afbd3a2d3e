/*
 * Builds a fixed-size About dialog by hand: a group box filling the dialog holds the version and
 * web-address labels, a read-only description and a contact label, each at a fixed pixel position.
 */
#include "app/dialogs/About.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Qen {

About::About(QWidget* parent) : QDialog(parent)
{
    // No title, no maximise or minimise box: only the close box ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The title hint keeps a title bar for the close box, but the bar shows no text.
    setWindowTitle(QString());
    setFixedSize(427, 232);
    setFont(QFont("Lucida Sans Unicode", 8));

    auto* group = new QGroupBox("About", this);
    group->setFont(QFont("Lucida Sans Unicode", 10));
    group->setCursor(Qt::PointingHandCursor);
    group->setGeometry(0, 0, 427, 232);

    auto* version = new QLabel("Software Version: 2.0", group);
    auto* web = new QLabel(kProductWebAddress, group);
    // The address is plain text and cannot be selected or clicked.
    web->setTextInteractionFlags(Qt::NoTextInteraction);
    version->setGeometry(8, 20, 411, 20);
    web->setGeometry(8, 40, 411, 20);

    auto* text = new QTextEdit(group);
    text->setPlainText("Tessomar Orvu is designed to allow users to interact with the solvent accessible surface using "
                       "a haptic device. A version is available for the Phantom range of haptic devices or the Novint "
                       "Falcon.");
    text->setReadOnly(true);
    // Disabled, so the text takes no focus or selection.
    text->setEnabled(false);
    QPalette pal = text->palette();
    // The same background is set for normal and disabled states, and the disabled text is made
    // dark so it stays readable.
    const QColor inactiveCaption(191, 205, 219);
    pal.setColor(QPalette::Base, inactiveCaption);
    pal.setColor(QPalette::Disabled, QPalette::Base, inactiveCaption);
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(40, 40, 40));
    text->setPalette(pal);
    text->setGeometry(41, 70, 318, 131);

    auto* contact = new QLabel(QString("Contact: ") + kSupportEmail, group);
    contact->setGeometry(8, 208, 411, 20);
}

}  // namespace Qen
