// Driving the real main window from a test: acting on its modal dialogs once they are open, typing a path into
// Qt's own file dialog, and the scripted hand that moves the probe into the cube and against the surface.
#pragma once
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <string>

#include "app/dialogs/MoveMessageBoxWithReset.h"
#include "app/dialogs/SlowHapticErrorBox.h"
#include "support/WaitFor.h"

namespace apptest {

// Acts on the next modal dialog of type D once it is open (polled, so it also finds dialogs opened later). A wait
// of over a minute is reported once, with what is open instead, so that a test stopped at its timeout says why.
template <class D>
void whenModal(std::function<void(D&)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    const QDeadlineTimer waited(testsupport::kWaitBoundMs);
    QObject::connect(poll, &QTimer::timeout, [poll, act, waited, reported = false]() mutable {
        if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*d);
        } else if (!reported && waited.hasExpired()) {
            reported = true;
            QWidget* modal = QApplication::activeModalWidget();
            std::fprintf(stderr, "whenModal: no %s after a minute; the active modal widget is %s \"%s\"\n",
                         D::staticMetaObject.className(), modal ? modal->metaObject()->className() : "none",
                         modal ? qPrintable(modal->windowTitle()) : "");
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    std::fprintf(stderr, "  shown: %s \"%s\"\n", w->metaObject()->className(),
                                 qPrintable(w->windowTitle()));
        }
    });
    poll->start();
}

// The device warnings answered OK, as a user would, and printed: on a loaded machine the servo loop can fall
// behind and the program warns, as it should, over whatever a test about something else has open.
inline QTimer* answerDeviceWarnings(QObject* owner)
{
    auto* poll = new QTimer(owner);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* box = qobject_cast<Qen::MoveMessageBoxWithReset*>(w)) {
                std::printf("device warning answered OK: %s\n", qPrintable(box->messageLabel()->text()));
                box->okButton()->click();
            } else if (auto* slow = qobject_cast<Qen::SlowHapticErrorBox*>(w)) {
                std::printf("slow servo warning answered OK\n");
                slow->okButton()->click();
            }
        }
    });
    poll->start();
    return poll;
}

// The visible top-level window of type D, or null: for windows shown without a modal loop of their own.
template <class D>
D* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<D*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Types the path into Qt's own file dialog, as a user would, and confirms. The dialog may still be reading its
// folder, or not yet be shown, when it is found, so the typing is repeated until the dialog has taken the path;
// after a minute the dialog is cancelled, so that the step fails (no file) instead of waiting for ever.
inline void typeInto(QFileDialog* d, const QString& path, QDeadlineTimer deadline)
{
    QPointer<QFileDialog> dialog(d);
    QTimer::singleShot(100, [dialog, path, deadline] {
        if (!dialog)
            return;
        if (dialog->isVisible()) {
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog&>(*dialog).accept();
            if (!dialog || !dialog->isVisible())
                return;
        }
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "typeInto: the file dialog did not take %s\n", qPrintable(path));
            dialog->reject();
            return;
        }
        typeInto(dialog, path, deadline);
    });
}

// The next file dialog takes this path.
inline void choosePath(const std::string& path)
{
    whenModal<QFileDialog>(
        [path](QFileDialog& d) {
            typeInto(&d, QString::fromStdString(path), QDeadlineTimer(testsupport::kWaitBoundMs));
        });
}

// Hold at the workspace centre (the probe enters the cube), then push slowly into the screen and back, turning
// a little, again and again: the probe meets the molecule's surface on the way in.
inline constexpr const char* kHandScript =
    "0.0 0 0 0\n"
    "1.5 0 0 0\n"
    "5.0 0 -10 -120\n"
    "8.5 20 0 0\n"
    "12.0 -20 10 -120\n"
    "15.5 0 0 0\n"
    "loop\n";

// Shows the window at the size the pictures are taken at; true once the X server has exposed it.
inline bool showForPictures(QWidget& w)
{
    w.setGeometry(0, 0, 1400, 900);
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowExposed(&w, testsupport::kWaitBoundMs);
}

}  // namespace apptest
