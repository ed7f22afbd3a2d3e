/*
 * Joins relative onto the executable's folder; QDir::filePath returns absolute paths unchanged.
 */
#include "app/dialogs/ResourcePath.h"

#include <QCoreApplication>
#include <QDir>

QString resourcePath(const QString& relative)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(relative);
}
