#pragma once

// Everything the user can ask of the program from a menu, a shortcut or an
// on-screen command key. The main window runs each in one place.
enum class Command {
    None, // a submenu or a separator
    Open,
    ReopenWithEncoding,
    Save,
    ForgetRecentTexts,
    Exit,
    Copy,
    Cut,
    Paste,
    CopyAll,
    SelectAll,
    Undo,
    Redo,
    UndoHistory,
    ClearAll,
    Uppercase,
    Lowercase,
    AlwaysOnTop,
    SetPhysicalKeyboard,
    SwitchLatinRussian,
    CheckSpelling,
    WordSuggestions,
    ResizableWindow,
    TextLarger,
    TextSmaller,
    TextDefault,
    OpenSettings,
    InsertPhrase,
    TranslateOnline,
    OpenWebTranslation,
    FixKeyboardLayout,
    TransliterateToCyrillic,
    TransliterateToLatin,
    ReadAloud,
    StopReading,
    SpeakKeys,
    PlaceStressMarks,
    RemoveStressMarks,
    LookUp,
    CheckGrammar,
    OpenProfessionalTranslation,
    OpenHomepage,
    OpenDonationPage,
    About,
};

// Whether the text area takes the keyboard focus once a command is done:
// the on-screen keys give it the focus, menu items leave it where it is.
enum class FocusAfter { Stay, TextArea };
