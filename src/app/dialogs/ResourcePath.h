// Files read at run time live in the folder beside the executable, whatever the working folder is.
#pragma once
#include <QString>

QString resourcePath(const QString& relative);
