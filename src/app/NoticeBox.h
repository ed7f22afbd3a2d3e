// Shows a Notice as a modal message box with one OK button; tests put a recorder in its place.
#pragma once
#include <functional>

#include "app/Notice.h"

class QWidget;

void showNotice(QWidget* parent, const Notice& notice);
// Replaces the message box (a test's recorder); an empty function puts the message box back.
void setNoticeSink(std::function<void(const Notice&)> sink);
