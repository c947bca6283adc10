#pragma once

class QWidget;

// SIGTERM (the session ending, "kill") closes `window` as the close button
// would, so the program ends the normal way and keeps the clipboard.
void closeOnTerminationSignal(QWidget *window);
