/*
 * Holds the setup's texts in English and Polish together with the product's names, registry paths
 * and file names, and works out the language an installation was made in. UiTextFor picks one cell
 * of the table by text id and language and falls back to English where a row has no Polish.
 * LanguageFilePath builds the path of an installation's language file, and LanguageFromFileBytes
 * interprets the bytes a caller has read; neither opens the file. The data is constant and the
 * functions keep no state, so they need no order of calls.
 */
#include "app/strings.h"

#include "app/text.h"

// Source is UTF-8; the literals below carry … (U+2026), › (U+203A) and
// the Polish letters as written.

// The Polish column of a text shown in English whatever the language.
#define ENGLISH_ONLY nullptr
// A macro and not a constant, because only adjacent literals are joined by the compiler: four in a
// row under the license's title become one rule of 4 x 16 = 64 characters inside the same string.
// It is undefined again after the table.
#define RULE16 L"────────────────"

// One row for each StringId, in the order of that enum, because UiTextFor uses the id as the row's
// index: a row added, removed or moved here needs the same change there. Too many rows do not
// compile, but with too few the last ones are filled with nulls. Mind the comma between the two
// columns: without it the literals join into one English text and the Polish cell becomes null,
// also without an error. Where a text has %s, both columns need the same number of them in the
// same order, since one set of arguments serves either language.
const wchar_t* const UiStrings[STRING_COUNT][2] = {
    {L"en", L"pl"},
    {L"English", L"Polski"},
    {L"Select installation language", L"Wybierz język instalacji"},
    {L"Choose the language for this installation:", L"Wybierz język tej instalacji:"},
    {L"Previous version", L"Poprzednia wersja"},
    {L"KAVRO is already installed on this computer. The previous version must be uninstalled before installing the new one.",
     L"KAVRO jest już zainstalowane na tym komputerze. Poprzednią wersję trzeba odinstalować przed instalacją nowej."},
    {L"Removing the previous version…", L"Usuwanie poprzedniej wersji…"},
    {L"The previous version could not be removed: some of its files could not be deleted, and a program may still "
     L"hold them. Close the programs that use them and run the installer again.",
     L"Nie udało się usunąć poprzedniej wersji: nie można było usunąć niektórych jej plików, a jakiś program może ich "
     L"nadal używać. Zamknij programy, które ich używają, i uruchom instalator ponownie."},
    {L"End-User License Agreement", L"Umowa licencyjna użytkownika końcowego"},
    {L"Installation options", L"Opcje instalacji"},
    {L"Installation folder:", L"Katalog instalacji:"},
    {L"Installing for all users.", L"Instalacja dla wszystkich użytkowników."},
    {L"Installing for the current user.", L"Instalacja dla bieżącego użytkownika."},
    {L"Add a desktop icon", L"Dodaj ikonę na pulpicie"},
    {L"Add a Start Menu entry", L"Dodaj wpis w menu Start"},
    {L"Launch KAVRO at system startup", L"Uruchamiaj KAVRO przy starcie systemu"},
    {L"Installing", L"Instalowanie"},
    {L"Copying files… this may take a moment.", L"Kopiowanie plików… To może chwilę potrwać."},
    {L"Installation complete", L"Instalacja zakończona"},
    {L"KAVRO was installed successfully.", L"KAVRO zostało pomyślnie zainstalowane."},
    {L"Location: ", L"Lokalizacja: "},
    {L"Installation failed.", L"Instalacja nie powiodła się."},
    {L"Next", L"Dalej"},
    {L"Back", L"Wstecz"},
    {L"Accept", L"Akceptuję"},
    {L"Install", L"Zainstaluj"},
    {L"Finish", L"Zakończ"},
    {L"Installing…", L"Instalowanie…"},
    {L"Browse…", L"Przeglądaj…"},
    {L"Uninstall and continue", L"Odinstaluj i kontynuuj"},
    {L"Please enter an installation folder.", L"Podaj katalog instalacji."},
    {L"The installation path is too long. Choose a shorter location.",
     L"Ścieżka instalacji jest zbyt długa. Wybierz krótszą lokalizację."},
    {L"Could not start the installation.", L"Nie udało się rozpocząć instalacji."},
    {L"Are you sure you want to cancel the installation?", L"Czy na pewno chcesz przerwać instalację?"},
    {L"Cancel installation", L"Anuluj instalację"},
    {L"Please wait for the installation to finish.", L"Poczekaj na zakończenie instalacji."},
    {L"Choose the installation folder for KAVRO:", L"Wybierz katalog instalacji KAVRO:"},
    {L"Launch KAVRO now", L"Uruchom KAVRO teraz"},
    {L"Update KAVRO", L"Aktualizacja KAVRO"},
    {L"A new version of KAVRO is available. Do you want to update now? Your settings and data are kept.",
     L"Dostępna jest nowa wersja KAVRO. Czy chcesz ją teraz zainstalować? Twoje ustawienia i dane zostaną zachowane."},
    {L"Update", L"Zaktualizuj"},
    {L"Updating", L"Aktualizowanie"},
    {L"Installed files could not be completed: the disk may be full.",
     L"Nie udało się dokończyć instalacji plików: dysk może być pełny."},
    {L"Minimize", L"Minimalizuj"},
    {L"Close", L"Zamknij"},
    {L"KAVRO logo", L"Logo KAVRO"},
    {L"Check", L"Zaznacz"},
    {L"Uncheck", L"Usuń zaznaczenie"},
    {L"Press", L"Naciśnij"},
    {L"KAVRO Setup is already running.", L"Instalator KAVRO jest już uruchomiony."},
    {L"Please enter a full path, such as C:\\Program Files\\KAVRO.",
     L"Podaj pełną ścieżkę, na przykład C:\\Program Files\\KAVRO."},
    {L"KAVRO cannot be installed into %s. Choose another folder, such as %s.",
     L"Nie można zainstalować KAVRO w katalogu %s. Wybierz inny katalog, na przykład %s."},
    {L"The folder %s already holds files that are not part of KAVRO. Choose an empty folder or a new one.",
     L"Katalog %s zawiera już pliki, które nie należą do KAVRO. Wybierz pusty lub nowy katalog."},
    {L"Some files in %s were kept because KAVRO did not install them.",
     L"Niektóre pliki w %s zostały zachowane, ponieważ nie zostały zainstalowane przez KAVRO."},
    {L"Some files of KAVRO are held open by a program that is still running. Close that program and run the "
     L"uninstaller again.",
     L"Niektóre pliki KAVRO są otwarte w programie, który nadal działa. Zamknij ten program i uruchom deinstalator "
     L"ponownie."},
    {L"Installed files could not be completed.", L"Nie udało się dokończyć instalacji plików."},
    {L"KAVRO Setup could not copy itself to the temporary folder, and it cannot run from inside the installation it "
     L"replaces. Make room in the temporary folder and run it again.",
     L"Instalator KAVRO nie mógł skopiować się do katalogu tymczasowego, a nie może działać z wnętrza instalacji, "
     L"którą zastępuje. Zwolnij miejsce w katalogu tymczasowym i uruchom go ponownie."},
    {L"KAVRO is registered in a folder whose drive or network share is not available. Continue to remove that "
     L"registration (the folder is not touched) and install the new version.",
     L"KAVRO jest zarejestrowane w katalogu, którego dysk lub udział sieciowy jest niedostępny. Kontynuuj, aby usunąć "
     L"tę rejestrację (katalog pozostanie nietknięty) i zainstalować nową wersję."},
    // One line of the Finished page, under the folder KAVRO went into.
    {L"The previous version's folder could not be used; only its registration was removed.",
     L"Nie można było użyć katalogu poprzedniej wersji; usunięto tylko jej rejestrację."},
    {L"The previous version's drive or share is missing; only its registration was removed.",
     L"Brak dysku lub udziału poprzedniej wersji; usunięto tylko jej rejestrację."},
    // English in both languages: the wizard's caption, the administrator-
    // rights warning, the buttons' first captions (ShowPage sets the real
    // ones), the Welcome lines, the install worker's messages, the
    // uninstaller's caption and messages, and the license.
    {L"KAVRO Installer", ENGLISH_ONLY},
    {L"Administrator rights are required to install KAVRO.\n\n"
     L"Please run the installer again and choose \"Yes\" when prompted.",
     ENGLISH_ONLY},
    {L"Next  \u203A", ENGLISH_ONLY},
    {L"\u2039  Back", ENGLISH_ONLY},
    {L"This wizard will install KAVRO on your computer.", ENGLISH_ONLY},
    {L"Click \u201CNext\u201D to continue.", ENGLISH_ONLY},
    {L"Failed to extract the package from the installer.", ENGLISH_ONLY},
    {L"Failed to extract files to the target directory.\nCheck that you have write access to the chosen location.",
     ENGLISH_ONLY},
    {L"Installed, but the uninstaller could not be registered.", ENGLISH_ONLY},
    {L"Installed, but could not add it to startup.", ENGLISH_ONLY},
    {L"KAVRO Uninstall", ENGLISH_ONLY},
    {L"Are you sure you want to uninstall KAVRO?\n\nThe files KAVRO installed will be removed from:\n%s", ENGLISH_ONLY},
    {L"Also remove KAVRO application data and settings for ALL users?\n\n"
     L"This deletes each user's AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone.",
     ENGLISH_ONLY},
    {L"Also remove KAVRO application data and settings?\n\n"
     L"This deletes AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone.",
     ENGLISH_ONLY},
    {L"Uninstall aborted: invalid installation directory.", ENGLISH_ONLY},
    {L"Uninstalling from Program Files requires administrator rights.", ENGLISH_ONLY},
    {L"Could not prepare the uninstall.", ENGLISH_ONLY},
    {L"Could not start the uninstall.", ENGLISH_ONLY},
    {L"KAVRO has been uninstalled.", ENGLISH_ONLY},
    // The license agreement, its lines ended by CR LF.
    {L"END-USER LICENSE AGREEMENT\r\n"
     L"KAVRO — version 1.0\r\n" RULE16 RULE16 RULE16 RULE16 L"\r\n"
     L"\r\n"
     L"PLEASE READ THIS AGREEMENT CAREFULLY BEFORE INSTALLING THE SOFTWARE.\r\n"
     L"\r\n"
     L"This End-User License Agreement (the \"Agreement\") is a legal agreement between you (the \"User\") and KAVRO P.S.A. (the \"Publisher\") for the KAVRO program, its files, documentation and any updates supplied with it (together, \"the Software\").\r\n"
     L"\r\n"
     L"1.  GRANT OF LICENSE\r\n"
     L"\r\n"
     L"The Publisher grants the User a non-exclusive, non-transferable licence to install and use the Software on computers that the User owns or controls, for personal or internal business purposes.\r\n"
     L"\r\n"
     L"2.  RESTRICTIONS\r\n"
     L"\r\n"
     L"The User shall not, except as the law expressly permits:\r\n"
     L"  a) copy the Software other than for installation and one backup copy;\r\n"
     L"  b) modify, translate, decompile, disassemble or otherwise reverse engineer\r\n"
     L"     the Software;\r\n"
     L"  c) rent, lease, lend, sell or sublicense the Software to any third party;\r\n"
     L"  d) remove or alter any proprietary notices, labels or marks on the\r\n"
     L"     Software;\r\n"
     L"  e) use the Software to provide services to third parties on a time-sharing\r\n"
     L"     or hosting basis.\r\n"
     L"\r\n"
     L"3.  INTELLECTUAL PROPERTY\r\n"
     L"\r\n"
     L"The Software is licensed, not sold. The Publisher and its licensors keep all title, copyright and other intellectual property rights in the Software.\r\n"
     L"\r\n"
     L"4.  DISCLAIMER OF WARRANTY\r\n"
     L"\r\n"
     L"The Software is provided \"as is\", without warranty of any kind, express or implied, including the warranties of merchantability, fitness for a particular purpose and non-infringement.\r\n"
     L"\r\n"
     L"5.  LIMITATION OF LIABILITY\r\n"
     L"\r\n"
     L"To the extent permitted by law, the Publisher shall not be liable for any indirect, incidental or consequential damages, loss of data or loss of profits arising from the use of or inability to use the Software.\r\n"
     L"\r\n"
     L"6.  TERM AND TERMINATION\r\n"
     L"\r\n"
     L"This Agreement is effective until terminated. It ends automatically if the User fails to comply with any of its terms; the User must then uninstall and destroy all copies of the Software.\r\n"
     L"\r\n"
     L"7.  GOVERNING LAW\r\n"
     L"\r\n"
     L"This Agreement is governed by the laws of the Republic of Poland, without regard to its conflict-of-laws rules; the courts of the Publisher's seat have jurisdiction.\r\n"
     L"\r\n"
     L"8.  MISCELLANEOUS\r\n"
     L"\r\n"
     L"If any provision of this Agreement is held invalid, the remaining provisions stay in force. This Agreement is the entire agreement between the parties concerning the Software.\r\n"
     L"\r\n"
     L"9.  THIRD-PARTY SOFTWARE\r\n"
     L"\r\n"
     L"The Software includes the Inter typeface, used under the SIL Open Font License 1.1; its licence terms apply to that component in place of this Agreement.\r\n"
     L"\r\n"
     L"By installing or using the Software you confirm that you have read this Agreement and accept its terms.\r\n"
     L"\r\n"
     L"© 2026 KAVRO P.S.A. All rights reserved.\r\n",
     ENGLISH_ONLY},
    // A per-machine folder that a user without administrator rights could change.
    {L"Users without administrator rights could change %s, so KAVRO cannot be installed there for all users. "
     L"Choose another folder, such as %s.",
     L"Użytkownicy bez uprawnień administratora mogliby zmieniać katalog %s, dlatego nie można w nim zainstalować "
     L"KAVRO dla wszystkich użytkowników. Wybierz inny katalog, na przykład %s."},
    // The uninstaller's, read in English: files that went nowhere though no
    // program holds them (a link it cannot take), and the uninstall of a
    // registered folder that holds no record, asked and then reported.
    {L"Some files KAVRO installed could not be removed, although no program holds them. KAVRO is still listed as "
     L"installed: run the uninstaller again to retry.",
     L"Nie udało się usunąć niektórych plików zainstalowanych przez KAVRO, choć żaden program ich nie używa. KAVRO "
     L"nadal figuruje jako zainstalowane: uruchom deinstalator ponownie, aby spróbować jeszcze raz."},
    {L"The folder %s holds no record of what KAVRO installed there, so no file can be removed from it.\n\n"
     L"Remove KAVRO from the list of installed apps, with its shortcuts and startup entry? The folder is left as it "
     L"is.",
     L"Katalog %s nie zawiera zapisu tego, co KAVRO w nim zainstalowało, więc nie można z niego usunąć żadnego "
     L"pliku.\n\nUsunąć KAVRO z listy zainstalowanych aplikacji wraz ze skrótami i wpisem autostartu? Katalog "
     L"pozostanie bez zmian."},
    {L"Only KAVRO's registration, shortcuts and startup entry were removed. No file was removed from %s: it holds no "
     L"record of what KAVRO installed there.",
     L"Usunięto tylko rejestrację KAVRO, jego skróty i wpis autostartu. Z katalogu %s nie usunięto żadnego pliku: nie "
     L"zawiera on zapisu tego, co KAVRO w nim zainstalowało."},
    // The wizard's, when its copy in the temporary folder was made but did
    // not start (STR_NO_TEMPORARY_COPY: none could be made).
    {L"KAVRO Setup made a copy of itself in the temporary folder, but the copy could not be started, and the setup "
     L"cannot run from inside the installation it replaces. Run it again.",
     L"Instalator KAVRO utworzył swoją kopię w katalogu tymczasowym, ale nie udało się jej uruchomić, a instalator nie "
     L"może działać z wnętrza instalacji, którą zastępuje. Uruchom go ponownie."},
    // One line of the Finished page: the registered folder was an ordinary one.
    {L"The previous version's folder holds no installation of KAVRO and was left as it was; only its registration "
     L"was removed.",
     L"Katalog poprzedniej wersji nie zawiera instalacji KAVRO i pozostał bez zmian; usunięto tylko jej rejestrację."},
};

#undef RULE16
#undef ENGLISH_ONLY

// The text of id in language, as a pointer into the constant table: it stays valid for the whole
// run and must not be freed or written to. id is not checked, so it must be a real row, from 0 to
// STRING_COUNT - 1. language may be any number, because only LANGUAGE_POLISH selects the second
// column.
const wchar_t* UiTextFor(StringId id, int language) {
    // Null in the rows marked ENGLISH_ONLY, so it has to be tested before it is returned.
    const wchar_t* polish = UiStrings[id][1];
    // The condition groups as (language is Polish and there is a Polish text). For Polish, the row
    // of "Next" gives "Dalej", while the row of "KAVRO Installer" has a null second cell and gives
    // the English caption. Without the null test a Polish run would hand a null pointer to calls
    // such as MessageBoxW.
    return language == LANGUAGE_POLISH && polish ? polish : UiStrings[id][0];
}

// Also a folder name: PrepareUpgrade appends it to the Program Files folder, which gives
// C:\Program Files\KAVRO, so it may hold only characters that a file name allows. The texts above
// and the uninstall key below spell the name out themselves and do not follow a change made here.
// As with the other constants here, C++ gives a const at this level internal linkage unless an
// extern declaration comes before it.
const wchar_t PRODUCT_NAME[] = L"KAVRO";
// The license text above carries its own version, "1.0", which has to be changed by hand along
// with this one.
const wchar_t PRODUCT_VERSION[] = L"1.0.0";
const wchar_t PUBLISHER_NAME[] = L"KAVRO P.S.A.";
const wchar_t PRODUCT_URL[] = L"https://www.kavro.example/";
// Windows runs the command in each value of this key when a user logs on. The path names no root:
// it exists under HKEY_CURRENT_USER for one user and under HKEY_LOCAL_MACHINE for all of them, so
// the code that opens it must choose.
const wchar_t RUN_KEY_PATH[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Windows builds its list of installed apps from the subkeys of Uninstall; the last part is this
// product's own subkey. If it were renamed, a registration made under the old name would stay
// where it is, and a lookup under the new name would not find it.
const wchar_t UNINSTALL_KEY_PATH[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO";
// This program runs from inside the installation, where Windows does not let a running executable
// be deleted. That is why RunFromTemporaryCopy starts a copy elsewhere before the wizard may
// remove the folder.
const wchar_t UNINSTALLER_FILE_NAME[] = L"uninstall.exe";
const wchar_t MAIN_EXE_NAME[] = L"kavro.exe";
// Part of what an installation leaves on disk: under a new name, the file of an earlier
// installation would no longer be found. PrepareUpgrade keeps the language already set when
// ReadLanguageFile fails.
const wchar_t LANGUAGE_FILE_NAME[] = L"install-lang.txt";
const wchar_t RECORD_FILE_NAME[] = L"install-record.txt";

// Interprets the start of the language file. count is the number of bytes really read, and bytes
// needs no terminator, since nothing past the second byte is looked at. The result is one of the
// two languages for any content, so a damaged file cannot lead to an invalid value.
Language LanguageFromFileBytes(const unsigned char* bytes, size_t count) {
    // The letters P and L in ASCII, each in either case, so "pl", "PL", "Pl" and "pL" all match.
    // The count is tested first, so an empty or one-byte file is not read past its end. What
    // follows is ignored: "pl-PL" or "pl" with a line break is Polish too. The two letters must
    // come first, so a leading space or a byte order mark makes the file count as English, and so
    // does UTF-16, where a zero byte separates the letters.
    if (count >= 2 && (bytes[0] == 0x50 || bytes[0] == 0x70) && (bytes[1] == 0x4C || bytes[1] == 0x6C))
        return LANGUAGE_POLISH;
    // Covers "en" as well as empty, short and unknown content, so a caller cannot tell from the
    // result whether the file really said English.
    return LANGUAGE_ENGLISH;
}

// Puts the language file's full path into out and passes on BuildText's result; a caller must
// check it before using the path. capacity counts characters, not bytes. The file need not exist,
// as nothing on disk is looked at.
bool LanguageFilePath(const wchar_t* folder, wchar_t* out, size_t capacity) {
    // The separator is added without looking at how folder ends: C:\Program Files\KAVRO becomes
    // C:\Program Files\KAVRO\install-lang.txt, 22 + 1 + 16 = 39 characters and the terminator.
    // folder must not be empty, or the path would start at the root of the current drive.
    return BuildText(out, capacity, {folder, L"\\", LANGUAGE_FILE_NAME});
}
