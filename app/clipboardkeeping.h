#pragma once

// On X11 the clipboard's text lives in the program that copied it. When
// Pellavine ends while it owns the clipboard, a small keeper process takes
// the text over and serves it until another program takes the clipboard
// (or hands it to a clipboard manager, where one runs). Returns once the
// keeper owns the clipboard, or at once where there is nothing to keep.
void keepClipboardAfterExit();
