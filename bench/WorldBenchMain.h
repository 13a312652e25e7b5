#pragma once
// The main of a benchmark program over the world fixture's data set: a
// widget application, offscreen unless another platform is asked for.

#include "WorldFixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunWorldBenchmarks(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!WorldFixture::LoadData())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
