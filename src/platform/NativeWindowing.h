#pragma once
// The few windowing calls that depend on the platform: the native event
// filter that keeps Alt+Space from opening the system window menu, the
// border kept around a full-screen window, and the substitutes of the
// fonts the interface names but this system may lack.

#include <QAbstractNativeEventFilter>

class QWindow;

class AbstractNativeEventFilterHelper : public QAbstractNativeEventFilter
{
public:
    // True (swallowed) only for Alt+Space where the system window menu is the
    // client's to suppress; on X11 the window manager owns that menu, so
    // every event passes.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
};

namespace NativeWindowing {

// Asks the platform for "WindowsSetHasBorderInFullScreen" and calls it with
// window and true; false when the platform has no such function.
bool KeepBorderInFullScreen(QWindow *window);

// Maps the interface's Windows fonts to installed free families of close
// metrics: "Microsoft Sans Serif", "MS Sans Serif" and "MS Shell Dlg 2" to
// Liberation Sans (Arial's metrics), "Verdana" to DejaVu Sans (as wide).
// Where one is missing the other, then Open Sans, stands in.
void InstallFontSubstitutes();

} // namespace NativeWindowing
