#include "app/contract_questions.h"

#include "vocabulary/outcome.h"

namespace {

// The contracts a score search may test: one past the boxes of the largest board.
constexpr int maxContract = 250;

}

ContractQuestions::ContractQuestions(int firstContract, bool findScore, Children children)
    : childrenAt(std::move(children)), findScore(findScore), contract(firstContract)
{
    testContract();
}

// The children of the contract under test, or its result at once, which may settle the
// next contracts too.
void ContractQuestions::testContract()
{
    std::vector<Child> children;
    const signed char known = childrenAt(contract, children);
    if (known == Outcome::Win || known == Outcome::Loss) {
        settle(known);
        return;
    }
    if (children.empty()) {
        settle(Outcome::Loss);
        return;
    }
    firstOfContract = questions.size();
    won = 0;
    for (Child& child : children)
        questions.push_back({std::move(child), contract});
}

// As the root of a score search moves: up after a win, down after a loss, until the
// largest contract won and the smallest lost are next to each other.
void ContractQuestions::settle(signed char result)
{
    tested.emplace_back(contract, result);
    firstOfContract = questions.size();
    if (!findScore) {
        decided = true;
        return;
    }
    if (result == Outcome::Win)
        reached = contract;
    else
        missed = contract;
    const int next = result == Outcome::Win ? contract + 1 : contract - 1;
    if (missed == reached + 1 || next < 0 || next > maxContract) {
        decided = true;
        return;
    }
    contract = next;
    testContract();
}

int ContractQuestions::nextQuestion()
{
    for (std::size_t i = firstOfContract; !decided && i < questions.size(); ++i)
        if (!questions[i].pending && !questions[i].answered)
            return static_cast<int>(i);
    return -1;
}

std::string ContractQuestions::jobText(int question) const
{
    const Child& child = questions[question].child;
    return questionJob(std::to_string(child.contract), child.position);
}

bool ContractQuestions::isWanted(int question) const
{
    return !decided && static_cast<std::size_t>(question) >= firstOfContract && !questions[question].answered;
}

void ContractQuestions::setPending(int question, bool pending) { questions[question].pending = pending; }

// A child lost at its contract wins the start's; the start is lost when every child wins.
std::string ContractQuestions::answer(int question, std::string_view result)
{
    Question& asked = questions[question];
    asked.pending = false;
    const bool lost = result == "outcome=" + outcomeName(Outcome::Loss);
    if (!lost && result != "outcome=" + outcomeName(Outcome::Win))
        return "a worker answered \"" + std::string(result) + "\" to the question whether a child reaches "
            + std::to_string(asked.child.contract);
    if (asked.answered || !isWanted(question)) {
        asked.answered = true;
        return {};
    }
    asked.answered = true;
    if (lost)
        settle(Outcome::Win);
    else if (++won == questions.size() - firstOfContract)
        settle(Outcome::Loss);
    return {};
}

std::size_t ContractQuestions::waiting(std::size_t atMost) const
{
    std::size_t count = 0;
    for (std::size_t i = firstOfContract; !decided && i < questions.size() && count < atMost; ++i)
        count += !questions[i].pending && !questions[i].answered ? 1 : 0;
    return count;
}
