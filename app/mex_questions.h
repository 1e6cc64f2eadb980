#ifndef VINX_APP_MEX_QUESTIONS_H
#define VINX_APP_MEX_QUESTIONS_H

#include "app/value_questions.h"

#include <map>
#include <utility>
#include <vector>

// The nimber of the start as the mex of its options' values, found value by value as the
// bit-board search of one process finds it: for v = 0, 1, ... the options are asked in the
// search's order whether their value is v, until one is; the first value that no option has
// is the nimber. The questions go out in that order, value first, so that one worker asks
// what one process asks; more workers take the next options' questions and those of the
// next values, and a question stops being wanted once its value is found elsewhere or its
// option's value is known. The nimber is proved by the answers alone.
class MexQuestions : public ValueQuestions {
public:
    // The options' positions in the search's order; an empty text is an option that leaves
    // nothing, of value 0.
    explicit MexQuestions(std::vector<std::string> options);

    int nextQuestion() override;
    std::string jobText(int question) const override;
    bool isWanted(int question) const override;
    void setPending(int question, bool pending) override;
    std::string answer(int question, std::string_view result) override;
    std::size_t waiting(std::size_t atMost) const override;
    bool isDecided() const override { return nimber >= 0; }

    // The mex once proved, else -1.
    int proved() const { return nimber; }

private:
    struct Question {
        int option;
        unsigned value;
        bool pending = false;
        bool answered = false;
    };

    std::vector<std::string> options;
    // Of each option: its value once a worker found it, else -1, and the values refuted.
    std::vector<int> optionValues;
    std::vector<std::vector<bool>> refuted;
    // The values that an option has.
    std::vector<bool> covered;
    std::vector<Question> questions;
    std::map<std::pair<int, unsigned>, int> numbers;
    int nimber = -1;

    bool isOpen(int option, unsigned value) const;
    bool isAskable(int option, unsigned value) const;
    unsigned lowestUncovered() const;
    void proveMex();
};

#endif
