#ifndef VINX_APP_CONTRACT_QUESTIONS_H
#define VINX_APP_CONTRACT_QUESTIONS_H

#include "app/value_questions.h"

#include <functional>
#include <string>
#include <vector>

// The Score kind's start, asked contract by contract as the search of one process asks it:
// at a contract, the start is won when a child loses at the contract it leaves, and lost
// when every child wins. Each question is one child at its contract, in the search's order
// of the children, and the first losing child cancels the others. A score search moves the
// contract up after a win and down after a loss until a won and a lost contract meet. The
// workers' bounds of the children, merged into the master's databases, then decide each
// child of the master's own search of the start at once.
class ContractQuestions : public ValueQuestions {
public:
    struct Child {
        std::string position;
        int contract;
    };
    // The start's result at a contract when known at once (Outcome::Win or Loss), else
    // Outcome::Unknown with the children to ask, in order.
    using Children = std::function<signed char(int contract, std::vector<Child>& children)>;

    // findScore: contracts are tested until the score is known; otherwise the first alone.
    ContractQuestions(int firstContract, bool findScore, Children children);

    int nextQuestion() override;
    std::string jobText(int question) const override;
    bool isWanted(int question) const override;
    void setPending(int question, bool pending) override;
    std::string answer(int question, std::string_view result) override;
    std::size_t waiting(std::size_t atMost) const override;
    bool isDecided() const override { return decided; }

    // The contracts tested, in order, with the start's result at each.
    const std::vector<std::pair<int, signed char>>& contractsTested() const { return tested; }

private:
    struct Question {
        Child child;
        int contract;
        bool pending = false;
        bool answered = false;
    };

    Children childrenAt;
    const bool findScore;
    int contract;
    int reached = 0;
    int missed = 0;
    bool decided = false;
    std::vector<Question> questions;
    // The questions of the contract under test begin here; so many of them were won.
    std::size_t firstOfContract = 0;
    std::size_t won = 0;
    std::vector<std::pair<int, signed char>> tested;

    void testContract();
    void settle(signed char result);
};

#endif
