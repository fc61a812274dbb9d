#pragma once

class QApplication;
class QLocale;

// The start-up of the program in its fixed order, shared by main and the
// widget tests:
// 1. settings read (built-in defaults, then the stored values);
// 2. stream classes registered;
// 3. the program's locale chosen (ProgramLocale) and Qt's own German texts
//    loaded when the translation is installed;
// 4. LC_NUMERIC reset to "C" (files never follow the user's locale);
// 5. the user-interface hooks installed: the Qt prompter, the model's
//    messages, the options and font dialogs;
// 6. the picture module made;
// 7. the program's desktop entry name and window icon set.
void StartUp(QApplication& App);

// Step 1 alone, for what runs without a window system (the installation
// check): the settings' organisation and program names, then the settings.
void ReadProgramSettings();

// The one locale of every number, date and month name the window shows:
// the system's, or German when the system names no language (C, POSIX), so
// that a bare environment does not mix English months and decimal points
// into the German texts.
QLocale ProgramLocale(const QLocale& System);

// The user-interface hooks of the program, installed by StartUp; tests
// install a scripted prompter afterwards.
void InstallUIHooks();
