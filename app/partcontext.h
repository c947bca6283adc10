#pragma once

// What every part of the main window is made with: the window, its one
// text area, the commands the part declares its items to, the state file
// of remembered choices, the bar over the text and the settings.

class Commands;
class CurrentSettings;
class NoticeBar;
class QMainWindow;
class TextArea;
namespace shell {
class StateFile;
}

struct PartContext {
    QMainWindow *window;
    TextArea *text;
    Commands &commands;
    shell::StateFile &state;
    NoticeBar *notice;
    CurrentSettings &settings;
};
