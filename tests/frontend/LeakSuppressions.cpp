// SDL's start-up (video, and audio when a desktop session is there) opens a D-Bus connection whose library keeps a buffer past exit; it is
// no leak of ours, so the leak checker of the sanitizer build is told to pass over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
