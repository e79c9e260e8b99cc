// What LeakSanitizer must not report in an executable that runs Qt: memory that Qt keeps for the life of the
// process and never frees. Linked into each such executable (the host application, the Qt tests), since
// the sanitizer asks the executable itself. fontconfig needs no entry: its configuration and the font
// patterns Qt's font database asks for stay reachable from fontconfig's globals to the end, so they are
// not leaks to LeakSanitizer.
extern "C" const char* __lsan_default_suppressions()
{
    return
        // Qt 5.15's offscreen platform plug-in makes its screen and cursor when the application starts and
        // never deletes them, once per application object.
        "leak:libqoffscreen.so\n";
}
