#include "commandtable.h"

#include "phrasetable.h"
#include "services.h"

#include <vector>

namespace shell {

namespace {

using keyboard::PhysicalLayout;
using translate::Direction;
using enum ShortcutScope;

// In menu order. The phrase submenus and their items come from the phrase
// table and are added after these.
constexpr CommandRow fixedRows[] = {
    {"MainMenu1", "File1", u"File"},
    {"File1", "Open1", u"Open", Command::Open, "Ctrl+O"},
    // The file last opened, read again as the encoding chosen.
    {"File1", "ReopenWithEncoding", u"Reopen With Encoding", Command::None, nullptr, Window, false, {}, -1, {}, false,
     'W'},
    {"ReopenWithEncoding", "ReopenUtf8", u"UTF-8", Command::ReopenWithEncoding, nullptr, Window, false, {}, -1, {},
     false, 'U', std::nullopt, 0},
    {"ReopenWithEncoding", "ReopenWindows1251", u"Windows-1251", Command::ReopenWithEncoding, nullptr, Window, false,
     {}, -1, {}, false, 'W', std::nullopt, 1},
    {"ReopenWithEncoding", "ReopenKoi8R", u"KOI8-R", Command::ReopenWithEncoding, nullptr, Window, false, {}, -1, {},
     false, 'K', std::nullopt, 2},
    {"ReopenWithEncoding", "ReopenCp866", u"CP866 (DOS)", Command::ReopenWithEncoding, nullptr, Window, false, {}, -1,
     {}, false, 'C', std::nullopt, 3},
    {"ReopenWithEncoding", "ReopenIso8859_5", u"ISO 8859-5", Command::ReopenWithEncoding, nullptr, Window, false, {},
     -1, {}, false, 'I', std::nullopt, 4},
    {"ReopenWithEncoding", "ReopenMacCyrillic", u"Mac Cyrillic", Command::ReopenWithEncoding, nullptr, Window, false,
     {}, -1, {}, false, 'M', std::nullopt, 5},
    {"ReopenWithEncoding", "ReopenUtf16Le", u"UTF-16 LE", Command::ReopenWithEncoding, nullptr, Window, false, {}, -1,
     {}, false, '1', std::nullopt, 6},
    {"ReopenWithEncoding", "ReopenUtf16Be", u"UTF-16 BE", Command::ReopenWithEncoding, nullptr, Window, false, {}, -1,
     {}, false, 'B', std::nullopt, 7},
    {"File1", "Save1", u"Save", Command::Save, "Ctrl+S"},
    // Texts kept between runs; the kept texts themselves are listed above
    // the separator when the submenu opens.
    {"File1", "FileSeparator1", u"-"},
    {"File1", "RecentTexts", u"Recent Texts"},
    {"RecentTexts", "RecentSeparator", u"-"},
    {"RecentTexts", "ForgetRecentTexts", u"Forget Recent Texts", Command::ForgetRecentTexts},
    {"File1", "Exit1", u"Exit ", Command::Exit, "Alt+F4"},
    {"MainMenu1", "Edit1", u"Edit"},
    {"Edit1", "Copy1", u"Copy", Command::Copy},
    {"Edit1", "Cut1", u"Cut", Command::Cut},
    {"Edit1", "Paste1", u"Paste", Command::Paste},
    {"Edit1", "SelectAll1", u"Select All", Command::SelectAll},
    {"Edit1", "U1", u"Undo", Command::Undo, "Ctrl+Z"},
    {"Edit1", "Redo", u"Redo", Command::Redo, "Ctrl+Shift+Z; Ctrl+Y", Window, false, {}, -1, {}, false, 'R'},
    {"Edit1", "UndoHistory", u"Undo History", Command::UndoHistory, nullptr, Window, true, {}, -1, {}, false, 'H',
     StateKey::UndoHistory},
    {"MainMenu1", "Options1", u"Window"},
    {"Options1", "AlwaysOnTop1", u"Always On Top", Command::AlwaysOnTop, "Ctrl+T", Window, true},
    {"Options1", "WindowSeparator1", u"-"},
    {"Options1", "PhysicalKeyboard", u"Physical Keyboard"},
    {"PhysicalKeyboard", "KeyboardLatin", u"Latin (as printed on your keys)", Command::SetPhysicalKeyboard, nullptr,
     Window, true, {}, -1, PhysicalLayout::Latin, true},
    {"PhysicalKeyboard", "KeyboardJcuken", u"Russian ЙЦУКЕН", Command::SetPhysicalKeyboard, nullptr, Window, true,
     {}, -1, PhysicalLayout::Jcuken, true},
    {"PhysicalKeyboard", "KeyboardPhoneticYawert", u"Russian Phonetic (YaWerT)", Command::SetPhysicalKeyboard,
     nullptr, Window, true, {}, -1, PhysicalLayout::PhoneticYawert, true},
    {"PhysicalKeyboard", "KeyboardPhoneticWindows", u"Russian Phonetic (Windows)", Command::SetPhysicalKeyboard,
     nullptr, Window, true, {}, -1, PhysicalLayout::PhoneticWindows, true},
    {"PhysicalKeyboard", "KeyboardTransliteration", u"Russian Transliteration", Command::SetPhysicalKeyboard,
     nullptr, Window, true, {}, -1, PhysicalLayout::Transliteration, true},
    {"PhysicalKeyboard", "KeyboardSeparator1", u"-"},
    {"PhysicalKeyboard", "SwitchLatinRussian", u"Switch Latin / Russian", Command::SwitchLatinRussian,
     "Ctrl+Shift+K"},
    {"Options1", "CheckSpelling", u"Check Spelling", Command::CheckSpelling, nullptr, Window, true, {}, -1, {}, false,
     0, StateKey::CheckSpelling},
    {"Options1", "WordSuggestions", u"Word Suggestions", Command::WordSuggestions, nullptr, Window, true, {}, -1, {},
     false, 0, StateKey::WordSuggestions},
    {"Options1", "ResizableWindow", u"Resizable Window", Command::ResizableWindow, nullptr, Window, true, {}, -1, {},
     false, 0, StateKey::ResizableWindow},
    {"Options1", "TextSize", u"Text Size"},
    {"TextSize", "TextLarger", u"Larger", Command::TextLarger, "Ctrl++; Ctrl+="},
    {"TextSize", "TextSmaller", u"Smaller", Command::TextSmaller, "Ctrl+-"},
    {"TextSize", "TextDefault", u"Default", Command::TextDefault, "Ctrl+0"},
    {"Options1", "WindowSeparator2", u"-"},
    {"Options1", "Settings1", u"Settings\u2026", Command::OpenSettings},
    {"MainMenu1", "C3", u"Common Phrases"},
    // Help for writing Russian one is unsure of: hear it, see its stress,
    // look it up. Each item names the package it needs when that is missing.
    {"MainMenu1", "Language1", u"Language", Command::None, nullptr, Window, false, {}, -1, {}, false, 'L'},
    {"Language1", "ReadAloud", u"Read Aloud", Command::ReadAloud, "Ctrl+R", Window, false, {}, -1, {}, false, 'R'},
    {"Language1", "StopReading", u"Stop Reading", Command::StopReading, "Esc", Window, false, {}, -1, {}, false, 'S'},
    {"Language1", "SpeakKeys", u"Speak Keys", Command::SpeakKeys, nullptr, Window, true, {}, -1, {}, false, 'K',
     StateKey::SpeakKeys},
    {"Language1", "LanguageSeparator1", u"-"},
    {"Language1", "PlaceStressMarks", u"Place Stress Marks", Command::PlaceStressMarks, nullptr, Window, false, {}, -1,
     {}, false, 'P'},
    {"Language1", "RemoveStressMarks", u"Remove Stress Marks", Command::RemoveStressMarks, nullptr, Window, false, {},
     -1, {}, false, 'M'},
    {"Language1", "LanguageSeparator2", u"-"},
    {"Language1", "LookUp", u"Look Up", Command::LookUp, "Ctrl+L", Window, false, {}, -1, {}, false, 'L'},
    {"Language1", "LanguageSeparator3", u"-"},
    {"Language1", "CheckGrammar", u"Check Grammar", Command::CheckGrammar, nullptr, Window, true, {}, -1, {}, false,
     'G', StateKey::CheckGrammar},
    {"MainMenu1", "About1", u"Help"},
    {"About1", "L1", u"Professional Russian Translation", Command::OpenProfessionalTranslation},
    {"About1", "N6", u"-"},
    {"About1", "H1", u"Visit Homepage", Command::OpenHomepage},
    {"About1", "D3", u"Donate", Command::OpenDonationPage},
    {"About1", "N7", u"-"},
    {"About1", "A1", u"About", Command::About},
    {"PopupMenu1", "C1", u"Copy", Command::Copy, "Ctrl+C", TextArea},
    {"PopupMenu1", "C2", u"Cut", Command::Cut, "Ctrl+X", TextArea},
    {"PopupMenu1", "p1", u"Paste", Command::Paste, "Ctrl+V", TextArea},
    {"PopupMenu1", "S1", u"Select All", Command::SelectAll, "Ctrl+A", TextArea},
    {"PopupMenu1", "U2", u"Uppercase", Command::Uppercase},
    {"PopupMenu1", "L2", u"Lowercase", Command::Lowercase},
    // The online items name the default service; their captions come from
    // the service table (onlineCaption()).
    {"PopupMenu1", "T1", u"", Command::TranslateOnline, nullptr, Window, false, Direction::EnglishToRussian},
    {"PopupMenu1", "T2", u"", Command::TranslateOnline, nullptr, Window, false, Direction::RussianToEnglish},
    {"PopupMenu1", "TER1", u"Translate English to Russian on Google(Web Browser)", Command::OpenWebTranslation,
     nullptr, Window, false, Direction::EnglishToRussian},
    {"PopupMenu1", "TRE1", u"Translate Russian to English on Google(Web Browser)", Command::OpenWebTranslation,
     nullptr, Window, false, Direction::RussianToEnglish},
    // Repairs of the selection, after the usual items.
    {"PopupMenu1", "RepairSeparator", u"-"},
    {"PopupMenu1", "FixKeyboardLayout", u"Fix Keyboard Layout", Command::FixKeyboardLayout},
    {"PopupMenu1", "TransliterateToCyrillic", u"Transliterate to Cyrillic", Command::TransliterateToCyrillic},
    {"PopupMenu1", "TransliterateToLatin", u"Transliterate to Latin", Command::TransliterateToLatin},
    // The Language menu's items again, for the word clicked on; their keys
    // are what the items above leave free.
    {"PopupMenu1", "PopupLanguageSeparator", u"-"},
    {"PopupMenu1", "PopupReadAloud", u"Read Aloud", Command::ReadAloud},
    {"PopupMenu1", "PopupStopReading", u"Stop Reading", Command::StopReading},
    {"PopupMenu1", "PopupPlaceStressMarks", u"Place Stress Marks", Command::PlaceStressMarks},
    {"PopupMenu1", "PopupRemoveStressMarks", u"Remove Stress Marks", Command::RemoveStressMarks},
    {"PopupMenu1", "PopupLookUp", u"Look Up", Command::LookUp},
    // Last, so Look Up still finds a free letter.
    {"PopupMenu1", "PopupSpeakKeys", u"Speak Keys", Command::SpeakKeys, nullptr, Window, true, {}, -1, {}, false, 0,
     StateKey::SpeakKeys},
};

const char16_t *onlineCaption(Direction direction)
{
    static const QString captions[] = {
        translate::onlineTranslationCaption(Direction::EnglishToRussian, translate::services().front()),
        translate::onlineTranslationCaption(Direction::RussianToEnglish, translate::services().front()),
    };
    return reinterpret_cast<const char16_t *>(captions[int(direction)].utf16());
}

std::vector<CommandRow> buildTable()
{
    std::vector<CommandRow> rows(std::begin(fixedRows), std::end(fixedRows));
    for (CommandRow &row : rows) {
        if (row.command == Command::TranslateOnline)
            row.caption = onlineCaption(row.direction);
    }
    for (const phrases::PhraseGroup &group : phrases::phraseGroups())
        rows.push_back({"C3", group.name, group.caption});
    const auto phraseRows = phrases::phraseTable();
    for (std::size_t i = 0; i < phraseRows.size(); ++i) {
        const phrases::Phrase &phrase = phraseRows[i];
        CommandRow row{phrase.group, phrase.name, phrase.caption, Command::InsertPhrase};
        row.phraseRow = int(i);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

std::span<const CommandRow> commandTable()
{
    static const std::vector<CommandRow> table = buildTable();
    return table;
}

} // namespace shell
