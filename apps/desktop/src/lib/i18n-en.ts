// The English side of the pages' copy tables (./copy): the twin of each Korean text, and the English
// versions of the copy entries that build a text from values, keyed by "table.key".
//
// The tables fill up as the pages that read them are written; a Korean text without a twin shows in
// Korean in both languages.

export const englishCopyText: Readonly<Record<string, string>> = {};

export const englishCopyFunctions: Readonly<Record<string, (...args: never[]) => string>> = {};
