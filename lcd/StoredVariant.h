#pragma once

#include <QVariant>

class QDataStream;

// Reads one QVariant from stored settings bytes, accepting only plain values
// (numbers, booleans, characters, texts and byte arrays). Any other stored
// type stops the stream as corrupt: Qt's readers of containers and images
// trust the sizes in the bytes, so a few corrupt bytes could ask for
// gigabytes. Returns an invalid variant once the stream has ended or failed.
QVariant readStoredVariant(QDataStream& in);
