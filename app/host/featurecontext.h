#pragma once

// What every feature of the main window is made with: the window, its one
// text area, the commands the feature declares its items to, the state file
// of remembered choices, the bar over the text and the settings; the window
// in front the keys type into instead, while that is on.

class Commands;
class CurrentSettings;
class NoticeBar;
class OtherWindow;
class QMainWindow;
class TextArea;
namespace shell {
class StateFile;
}

struct FeatureContext {
    QMainWindow *window;
    TextArea *text;
    Commands &commands;
    shell::StateFile &state;
    NoticeBar *notice;
    CurrentSettings &settings;
    OtherWindow *otherWindow = nullptr;
};
