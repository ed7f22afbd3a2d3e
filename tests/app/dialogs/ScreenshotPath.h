// Where the dialog tests save the pictures they are asked to show.
#pragma once
#include <QDir>
#include <QString>

inline QString screenshotPath(const QString& name)
{
    const QString dir = QString(TESSOMAR_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}
