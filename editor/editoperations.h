#pragma once

// Editing operations by name, for the on-screen keys and the physical
// ones alike: where the caret goes, and what a deletion takes.

enum class CaretMove {
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    NextRow,
    PreviousRow,
    RowStart,
    RowEnd,
    NextPage,
    PreviousPage,
    TextStart,
    TextEnd,
};

enum class Deletion {
    PreviousCharacter, // Backspace: one code point, so an accent goes on its own
    NextCharacter,     // Delete: one grapheme cluster
    PreviousWord,
    NextWord,
};
