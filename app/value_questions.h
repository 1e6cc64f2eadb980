#ifndef VINX_APP_VALUE_QUESTIONS_H
#define VINX_APP_VALUE_QUESTIONS_H

#include <cstddef>
#include <string>
#include <string_view>

// The narrow questions a master asks its workers instead of the exact values of the start's
// children: "has this option the value v", "is this child's score within this window". The
// master's own reasoning over the answers, one question at a time as the search of one
// process would ask them, decides the start. Questions are numbered from 0 as they are made.
class ValueQuestions {
public:
    virtual ~ValueQuestions() = default;

    // The next question worth asking now, or -1 while none is.
    virtual int nextQuestion() = 0;
    // What a worker starts from: the question's position and what it asks of it.
    virtual std::string jobText(int question) const = 0;
    // Whether the answer may still tell something.
    virtual bool isWanted(int question) const = 0;
    virtual void setPending(int question, bool pending) = 0;
    // Takes the result text of the worker's search: returns why it contradicts the answers
    // taken before, or an empty text.
    virtual std::string answer(int question, std::string_view result) = 0;
    // Questions that nextQuestion would give, at most this many counted.
    virtual std::size_t waiting(std::size_t atMost) const = 0;
    virtual bool isDecided() const = 0;

    // A job that asks something of its position, and back; false for a job of a position
    // alone. Only the texts of positions that never begin with '?' carry questions.
    static std::string questionJob(std::string_view asked, std::string_view position);
    static bool readQuestionJob(std::string_view job, std::string& asked, std::string& position);
};

#endif
