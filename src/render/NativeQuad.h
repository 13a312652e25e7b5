#pragma once
// One textured quad drawn with OpenGL's fixed-function pipeline, as the game
// view's native painting does for the light map and the pulsating sprites:
// an orthographic view of the given size with y growing downwards, an
// identity model view, the texture modulated by opaque white. Blending is
// the caller's. The matrices are put back as they were. Needs a current
// compatibility context; main thread only.

#include <QOpenGLFunctions_2_1>
#include <QRectF>
#include <QSizeF>

namespace NativeQuad {

// Texture coordinates at the target's left and right edges (s) and at its
// top and bottom edges (t).
struct TexCoords
{
    float left = 0, right = 1, top = 0, bottom = 1;
};

// The fixed-function calls of the current context; null when it has none.
QOpenGLFunctions_2_1 *Functions();

void Draw(QOpenGLFunctions_2_1 &gl, GLuint texture, const QSizeF &view, const QRectF &target,
          const TexCoords &coords);

} // namespace NativeQuad
