#pragma once
// The OpenGL a test of the game view runs under. CTest runs the scene tests
// again without the OpenGL 3.3 functions (MESA_GL_VERSION_OVERRIDE=3.0) and
// with a pulse shader that does not compile (KV_TEST_BROKEN_PULSE_SHADER=1);
// each expectation on light and pulsating items follows the mode. A message
// log counts what the view writes to the diagnostic log.

#include "render/GLGameWidget.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace GlTestMode {

enum Mode { Full, NoGl33, NoPulseShader };

inline Mode Current()
{
    if (qEnvironmentVariableIsSet("MESA_GL_VERSION_OVERRIDE"))
        return NoGl33;
    if (qEnvironmentVariableIsSet("KV_TEST_BROKEN_PULSE_SHADER"))
        return NoPulseShader;
    return Full;
}

inline bool HasLight() { return Current() != NoGl33; }
inline bool HasPulse() { return Current() == Full; }

// Call before the first view is shown. Lets the view's debug lines through
// whatever the logging rules say.
inline void Apply()
{
    static QLoggingCategory::CategoryFilter previous = nullptr;
    previous = QLoggingCategory::installFilter([](QLoggingCategory *category) {
        if (previous)
            previous(category);
        if (qstrcmp(category->categoryName(), "default") == 0)
            category->setEnabled(QtDebugMsg, true);
    });
    GLGameWidget::SetPulseFragmentSourceForTesting(
        Current() == NoPulseShader ? QByteArrayLiteral("#version 330 core\nthis is not a shader") : QByteArray());
}

} // namespace GlTestMode

// Every message written while it lives, to count them.
class MessageLog
{
public:
    MessageLog()
    {
        s_log = this;
        m_previous = qInstallMessageHandler(&MessageLog::Handle);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    int Count(const QString &part) const
    {
        int n = 0;
        for (const QString &m : m_messages)
            n += m.contains(part) ? 1 : 0;
        return n;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_log) {
            s_log->m_messages << text;
            if (s_log->m_previous && type != QtDebugMsg)
                s_log->m_previous(type, context, text);
        }
    }
    static inline MessageLog *s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};
