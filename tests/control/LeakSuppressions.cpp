// LeakSanitizer suppressions for this test program.
//
// Debian 12's fontconfig keeps what it allocates while it parses its configuration, in any program that uses it.
// The default (fast) stack unwinding stops inside the library, so the suppression names the library: only
// allocations made by fontconfig itself are ignored, and leaks of the slider still fail the sanitizer build.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
