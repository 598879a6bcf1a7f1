#pragma once
// What the windows of the system need before the first of them opens: Qt's
// own texts (message-box buttons, the font, file and printer dialogs) in
// Spanish, as the system's users read every window, and the report engine's
// shipped fonts, so that a dialog that lists fonts offers the bar-code fonts.

class TApplicationStart {
 public:
  // Installs Qt's Spanish translation (qtbase_es) once for the running
  // application, whatever the process locale. A program that installed a Qt
  // translation of its own before keeps it in force. Without the translation
  // file on the machine the texts stay Qt's English ones.
  static void LoadQtTranslation();
  // LoadQtTranslation, and the shipped report fonts registered.
  static void PrepareWindows();
  // Whether Qt's texts are Spanish now.
  static bool QtSpeaksSpanish();
};
