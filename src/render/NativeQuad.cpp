/*
 * Finds the OpenGL 2.1 functions of the current context and draws one quad with them in immediate
 * mode. The result of Functions can be null, so it is tested before it is passed on as Draw's
 * reference.
 */
#include "render/NativeQuad.h"

#include <QOpenGLContext>

namespace NativeQuad {

QOpenGLFunctions_2_1 *Functions()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    // OpenGL ES has no matrix stack or glBegin in this form, so such a context is treated like no
    // context.
    if (!context || context->isOpenGLES())
        return nullptr;
    return context->versionFunctions<QOpenGLFunctions_2_1>();
}

void Draw(QOpenGLFunctions_2_1 &gl, GLuint texture, const QSizeF &view, const QRectF &target,
          const TexCoords &c)
{
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glOrtho(0, view.width(), view.height(), 0, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glColor4f(1, 1, 1, 1);
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(c.left, c.top);
    gl.glVertex2d(target.left(), target.top());
    gl.glTexCoord2f(c.right, c.top);
    gl.glVertex2d(target.right(), target.top());
    gl.glTexCoord2f(c.right, c.bottom);
    gl.glVertex2d(target.right(), target.bottom());
    gl.glTexCoord2f(c.left, c.bottom);
    gl.glVertex2d(target.left(), target.bottom());
    gl.glEnd();
    // Afterwards unit 0 is active with no texture bound, texturing is off and the model view
    // matrix is selected, whatever the caller had set before.
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

} // namespace NativeQuad
