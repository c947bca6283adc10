#pragma once

// Makes screen readers see the text area as one editable text, read and
// changed through its own operations. Safe to call more than once.
void installTextAreaAccessibility();
