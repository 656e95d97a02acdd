// Everything the pages need to speak English beyond the texts written beside their Korean: the twins
// of the copy tables, the templates' English descriptions and notes, and the English of the sentences
// native code writes (the libraries' text tables behind ./error-copy and ./record-copy). One chunk,
// loaded by ./i18n the first time English is chosen; in Korean a sentence shows as it came and a copy
// text as it is written, so none of it is needed.
export { englishCopyFunctions, englishCopyText } from './i18n-en';
export { errorText } from './error-copy';
export { recordText } from './record-copy';
export { englishTemplateNotes } from '../templates-en-notes';
