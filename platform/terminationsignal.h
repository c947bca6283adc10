#pragma once

#include <functional>

class QObject;

// SIGTERM (the session ending, "kill") runs `handler` on the event loop,
// for as long as `context` lives, so the program can end the normal way.
void onTerminationSignal(QObject *context, std::function<void()> handler);
