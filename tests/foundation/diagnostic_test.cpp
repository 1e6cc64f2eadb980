/*
 * Checks that diagnostic lines reach their sink whole and in the right place. A Diagnostic holds
 * its text back until it is destroyed, then hands it over as one line with a newline. A capture
 * takes the output while it lives, can be read meanwhile, and gives the former target back when it
 * ends.
 */
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

TEST(Diagnostic, ALineIsWrittenWholeWhenItEnds)
{
    DiagnosticCapture capture;
    {
        Diagnostic line;
        line << "NodeStore::updNode error : id " << 12;
        // The line object is still alive, so nothing may show yet.
        EXPECT_EQ(capture.text(), "");
    }
    // A temporary dies at the end of its statement, so this line is written at once.
    Diagnostic() << "second";
    EXPECT_EQ(capture.text(), "NodeStore::updNode error : id 12\nsecond\n");
}

// Lines written at once by several threads arrive whole, none lost.
TEST(Diagnostic, LinesOfSeveralThreadsDoNotMix)
{
    DiagnosticCapture capture;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([thread] {
            for (int line = 0; line < 200; ++line)
                Diagnostic() << "thread " << thread << " line " << line;
        });
    for (std::thread& thread : threads)
        thread.join();
    std::istringstream lines(capture.text());
    int count = 0;
    // A line torn by another thread would lack the prefix or change the count of 4 * 200 lines.
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
    EXPECT_EQ(count, 800);
}

// A capture nests in another and in a stream set by the program, and gives each back.
TEST(Diagnostic, CapturesAndStreamsAreGivenBackInTurn)
{
    std::ostringstream stream;
    DiagnosticSink::instance().setStream(stream);
    {
        DiagnosticCapture outer;
        {
            DiagnosticCapture inner;
            Diagnostic() << "inner";
            EXPECT_EQ(inner.text(), "inner\n");
        }
        Diagnostic() << "outer";
        EXPECT_EQ(outer.text(), "outer\n");
    }
    Diagnostic() << "stream";
    // The stream is local to the test, so the sink must let go of it before it is destroyed.
    DiagnosticSink::instance().setStream(std::cout);
    EXPECT_EQ(stream.str(), "stream\n");
}
