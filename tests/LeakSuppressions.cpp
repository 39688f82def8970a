// LeakSanitizer suppressions for every test program.
//
// Debian 12's fontconfig (2.14.1) keeps what it allocates while it parses its configuration in FcInit, in any
// program that uses it; a two-line program that only calls FcInit shows the same report. The default (fast) stack
// unwinding stops inside the library, so the suppression names the library: only allocations made by fontconfig
// itself are ignored, and the project's own leaks still fail the sanitizer build.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
