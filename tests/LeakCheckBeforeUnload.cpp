// Linked into every test of a sanitizer build. The framework unloads its
// plugins (the media service and the GStreamer libraries it pulled in) when
// the process exits, before LeakSanitizer's own check at exit, which then
// sees their memory with no library to name. The check runs instead when
// the application object goes, with every plugin still loaded, so the
// suppressions in tools/lsan-suppressions.txt can name those libraries.
#include <QCoreApplication>
#include <sanitizer/lsan_interface.h>

namespace {

const bool g_checkBeforeUnload = [] {
    qAddPostRoutine([] { __lsan_do_leak_check(); });
    return true;
}();

} // namespace
