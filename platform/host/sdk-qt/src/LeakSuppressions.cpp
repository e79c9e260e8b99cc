// What LeakSanitizer must not report in an executable that runs Qt: memory that Qt's platform plug-in and
// fontconfig keep for the life of the process and never free. Linked into each such executable (the host
// application, the Qt tests), since the sanitizer asks the executable itself.
extern "C" const char* __lsan_default_suppressions()
{
    return
        // Qt 5.15's offscreen platform plug-in creates its screen and cursor when the application starts and
        // never deletes them (QOffscreenIntegration leaves them to the process's end).
        "leak:libqoffscreen.so\n";
}
