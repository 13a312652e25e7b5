#pragma once
// Reference screenshots of the game view: frames compared with PNG files
// made by our own code (tests/render/data), with a tolerance for text
// antialiasing. A frame that differs is saved beside the test binary so a
// person can look at it; KV_WRITE_REFERENCES=1 writes the references anew.

#include <QImage>
#include <QString>

namespace ReferenceFrames {

// Saves the frame as <name>.png in the test output folder; returns the path.
QString SaveFrame(const QImage &frame, const QString &name);
// Empty when the frame matches the reference of that name, else why not.
QString Compare(const QImage &frame, const QString &name);
bool Writing();

} // namespace ReferenceFrames
