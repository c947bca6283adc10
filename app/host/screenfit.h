#pragma once

class QWidget;

// A dialog about to show, made to fit the free area of the screen its
// owner is on: no larger than it, and wholly on it.
void fitToScreen(QWidget *dialog, const QWidget *owner);
