/*
 * Sends diagnostic lines to one shared stream pointer, which DiagnosticCapture swaps for its own
 * buffer and later puts back, with one mutex guarding the pointer and the writing alike.
 */
#include "foundation/diagnostic.h"

#include <iostream>
#include <mutex>

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::ostream*& target()
{
    static std::ostream* stream = &std::cout;
    return stream;
}

}

DiagnosticSink& DiagnosticSink::instance()
{
    static DiagnosticSink sink;
    return sink;
}

void DiagnosticSink::write(const std::string& line)
{
    std::lock_guard lock(sinkMutex());
    *target() << line << std::endl;
}

void DiagnosticSink::setStream(std::ostream& stream)
{
    std::lock_guard lock(sinkMutex());
    target() = &stream;
}

Diagnostic::~Diagnostic()
{
    DiagnosticSink::instance().write(text.str());
}

DiagnosticCapture::DiagnosticCapture()
{
    std::lock_guard lock(sinkMutex());
    previous = target();
    target() = &lines;
}

// Captures must end in the reverse order of their start, since each puts back the stream it found.
DiagnosticCapture::~DiagnosticCapture()
{
    std::lock_guard lock(sinkMutex());
    target() = previous;
}

std::string DiagnosticCapture::text() const
{
    std::lock_guard lock(sinkMutex());
    return lines.str();
}
