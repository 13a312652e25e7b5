#pragma once
// A script played on the whole client through its own main loop, as a
// player would: each step waits until it is ready, then acts once, and the
// next one follows; the loop ends after the last step. A step not ready
// within 15 s, or a script past its limit, fails: the screen is saved as
// <failure shot>.png beside the test program and the loop ends. Screens are
// grabbed from the X display, the game view's OpenGL frame included.

#include "app/ClientStartup.h"
#include "core/ClientGlobals.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_servers.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/gBtnChar.h"
#include "ui/widgets/gLineEdit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

class ClientScript
{
public:
    // One step: ready says it can act, act acts once.
    struct Step
    {
        const char *name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    ClientScript(ClientStartup &client, const QString &failureShot) : m_client(client), m_failureShot(failureShot) {}

    void Add(Step step) { m_steps.push_back(std::move(step)); }

    // Logs in with the README's account, takes the first world and plays
    // the character named first ("Knight"), or the one of that name, chosen
    // by a click on its button.
    void AddLogin(const char *character = nullptr)
    {
        Add({"login window shown", [] { return g_loginWindow->isVisible(); },
             [] {
                 QTest::keyClicks(g_loginWindow->AccountField(), QStringLiteral("account"));
                 QTest::keyClicks(g_loginWindow->PasswordField(), QStringLiteral("secret"));
                 QTest::keyClick(g_loginWindow->PasswordField(), Qt::Key_Return);
             }});
        Add({"world list shown", [] { return g_loginWindow->ServerList() && g_loginWindow->ServerList()->isVisible(); },
             [] {
                 dlg_servers *list = g_loginWindow->ServerList();
                 list->Table()->selectRow(0);
                 QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
             }});
        Add({"character page shown",
             [] {
                 auto *first = g_loginWindow->findChild<gBtnChar *>(QStringLiteral("pb_char1"));
                 return !g_loginWindow->ServerList() && g_loginWindow->CurrentPage() == 1 && first &&
                        first->text() == QLatin1String("Knight");
             },
             [character] {
                 if (gBtnChar *button = CharacterButton(character))
                     QTest::mouseClick(button, Qt::LeftButton);
             }});
        Add({"character chosen",
             [character] {
                 gBtnChar *button = CharacterButton(character);
                 return !character || (button && button->isChecked());
             },
             [] {
                 QTest::mouseClick(g_loginWindow->findChild<QPushButton *>(QStringLiteral("pb_play_game")),
                                   Qt::LeftButton);
             }});
    }

    // The character page's shown button for the character of that name.
    static gBtnChar *CharacterButton(const char *name)
    {
        for (gBtnChar *button : g_loginWindow->findChildren<gBtnChar *>())
            if (name && button->isVisible() && button->text() == QLatin1String(name))
                return button;
        return nullptr;
    }

    // Plays the steps; the failure, or empty when every step acted.
    QString Run(int limitMs = 60000)
    {
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [this] { Tick(); });
        ticker.start(20);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout,
                         [this, limitMs] { Fail(QStringLiteral("the script took over %1 ms").arg(limitMs)); });
        limit.start(limitMs);
        m_stepTimer.start();
        m_client.Run();
        ticker.stop();
        return m_failure.isEmpty() ? QString()
                                   : QStringLiteral("%1 (screen saved as %2.png)").arg(m_failure, m_failureShot);
    }

    // Since the step before acted.
    qint64 StepElapsedMs() const { return m_stepTimer.elapsed(); }

    // What the X display shows.
    static QImage Screen()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // A picture beside the test program.
    static QString OutputPath(const QString &name) { return QStringLiteral(KV_TEST_OUTPUT_DIR "/%1.png").arg(name); }

private:
    void Tick()
    {
        if (m_next >= m_steps.size() || !m_failure.isEmpty())
            return;
        Step &step = m_steps[m_next];
        if (!step.ready()) {
            if (m_stepTimer.elapsed() > 15000)
                Fail(QStringLiteral("stuck before: %1").arg(QLatin1String(step.name)));
            return;
        }
        // The next step may already run inside a wait the action opens.
        ++m_next;
        m_stepTimer.restart();
        step.act();
        if (m_next >= m_steps.size())
            Stop();
    }

    void Fail(const QString &why)
    {
        if (m_failure.isEmpty()) {
            m_failure = why;
            Screen().save(OutputPath(m_failureShot));
        }
        Stop();
    }

    void Stop()
    {
        if (MainWindow *window = m_client.GetMainWindow())
            window->SetRunning(false);
    }

    ClientStartup &m_client;
    QString m_failureShot;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QElapsedTimer m_stepTimer;
    QString m_failure;
};
