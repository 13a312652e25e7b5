// Writes the sample game data set into the folder given, for example
// "gamedata" beside the client.

#include "fixtures/SampleDataSet.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Pictures are drawn with the framework's painter; no window is shown.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        err << "usage: kv-sample-data <folder> [<tutorials folder>]\n";
        return 2;
    }
    if (!SampleData::Write(args.at(1))) {
        err << "could not write the sample data into " << args.at(1) << "\n";
        return 1;
    }
    if (args.size() == 3 && !SampleData::WriteTutorials(args.at(2))) {
        err << "could not write the tutorials into " << args.at(2) << "\n";
        return 1;
    }
    return 0;
}
