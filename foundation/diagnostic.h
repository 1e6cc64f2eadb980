#ifndef VINX_FOUNDATION_DIAGNOSTIC_H
#define VINX_FOUNDATION_DIAGNOSTIC_H

#include <ostream>
#include <sstream>
#include <string>

// The one channel of the fixed diagnostic lines (an unknown factory index, a null envelope,
// an incorrect node id): standard output unless the program sends them elsewhere, as the
// batch front end does, whose standard output carries its result lines. Any thread may
// write; each line is written whole.
class DiagnosticSink {
public:
    static DiagnosticSink& instance();

    void write(const std::string& line);
    // The stream that receives the lines from now on; the default is standard output.
    void setStream(std::ostream& stream);

private:
    DiagnosticSink() = default;
    friend class DiagnosticCapture;
};

// One diagnostic line, built with << and written to the sink when it goes out of scope.
class Diagnostic {
public:
    Diagnostic() = default;
    Diagnostic(const Diagnostic&) = delete;
    Diagnostic& operator=(const Diagnostic&) = delete;
    ~Diagnostic();

    template <typename Value>
    Diagnostic& operator<<(const Value& value)
    {
        text << value;
        return *this;
    }

private:
    std::ostringstream text;
};

// Collects the diagnostic lines written on any thread while it lives, instead of the sink's
// stream; for the tests.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;
    ~DiagnosticCapture();

    // What was written so far, every line ended by a newline.
    std::string text() const;

private:
    std::ostringstream lines;
    std::ostream* previous;
};

#endif
