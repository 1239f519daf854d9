#pragma once

#include <QtGlobal>
#include <QString>

// The headless platform warns about every raise, keyboard grab and size hint
// it cannot pass on; those say nothing about the game and would bury real
// warnings. Everything else goes on to the test's own handler. Calling it
// again changes nothing.
inline void silenceHeadlessNoise()
{
    static QtMessageHandler passOn = nullptr;
    if (passOn)
        return;
    passOn = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                       const QString &message) {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
            return;
        passOn(type, context, message);
    });
}
