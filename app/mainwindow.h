#pragma once

// The main window. The text area (Memo) is the one document; the on-screen
// keys and the menus are made from tables (keyboard/, menus.cpp) and wired
// here to the window's handlers. Every handler runs through
// ErrorReport::run, so an error that leaves it is shown in one place.

#include "casestate.h"
#include "httpsget.h"
#include "keytable.h"
#include "menus.h"
#include "settings.h"

#include <QHash>
#include <QMainWindow>

class KeyButton;
class Memo;

class TForm12 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm12(QWidget *parent = nullptr);

    Memo *memo() const { return Memo1; }
    void setSettings(const translate::Settings &settings) { m_settings = settings; }
    void setNetworkOptions(const HttpsGetOptions &options) { m_network = options; }
    bool staysOnTop() const;
    const keyboard::CaseState &caseState() const { return m_case; }

    // Types one character over the selection and releases a pending Shift.
    void writeToMemo(QObject *sender, char16_t inputc);

    // Key handlers. Keys that differ only in their data share one handler.
    void characterKeyClick(const keyboard::Key &key);
    void key9Click();
    void ShiftLeftClick();
    void CapsLockClick();
    void editingKeyClick(const keyboard::Key &key);
    void ClearButtonClick();
    void CopyButtonClick();
    void Button7Click();
    void Button22Click();
    void Button23Click();
    void Button26Click();

    // Menu handlers.
    void Open1Click();
    void Save1Click();
    void Exit1Click();
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void SelectAll1Click();
    void U1Click();
    void U2Click();
    void L2Click();
    void InsertPhrase(QAction *sender);
    void T1Click(QAction *sender);
    void TRE1Click(QAction *sender);
    void L1Click();
    void H1Click();
    void D3Click();
    void AlwaysOnTop1Click();
    void About1Click();

private:
    void FormCreate();
    void connectKeys();
    void connectMenus();
    void showCaseCaptions();
    void setStaysOnTop(bool on);
    template <typename Handler>
    void onTriggered(const char *actionName, Handler handler);

    Memo *Memo1 = nullptr;
    QHash<QString, KeyButton *> m_keys;
    Menus m_menus;
    keyboard::CaseState m_case;
    translate::Settings m_settings;
    HttpsGetOptions m_network;
};
