// The dialog manager and the message box draw text, which starts fontconfig; Debian 12's fontconfig (2.14.1)
// leaks while it parses its configuration in FcInit, in any program that uses it. Only allocations made inside
// fontconfig itself are ignored: the framework's own leaks still fail the sanitizer build.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
