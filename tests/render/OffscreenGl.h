#pragma once
// A compatibility-profile OpenGL context made current on an offscreen
// surface, for the render tests that draw without a window (they still need
// an X display).
#include "render/NativeQuad.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

struct OffscreenGl
{
    QOffscreenSurface surface;
    QOpenGLContext context;
    QOpenGLFunctions_2_1 *gl = nullptr;

    // Makes the context current and resolves the functions; false when
    // either fails.
    bool Start()
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        context.setFormat(format);
        if (!context.create())
            return false;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return false;
        gl = NativeQuad::Functions();
        return gl && gl->initializeOpenGLFunctions();
    }
};
