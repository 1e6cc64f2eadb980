#include "app/mex_questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> optionTexts(std::size_t count)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back("P" + std::to_string(i) + "F");
    return texts;
}

std::string answerOf(unsigned asked, bool yes) { return (yes ? "value=" : "value!=") + std::to_string(asked); }

// Which option and value a question's job asks, read back from its text.
std::pair<int, unsigned> askedBy(const MexQuestions& mex, int question)
{
    std::string asked;
    std::string position;
    EXPECT_TRUE(ValueQuestions::readQuestionJob(mex.jobText(question), asked, position));
    return {std::stoi(position.substr(1)), static_cast<unsigned>(std::stoul(asked))};
}

unsigned mexOf(const std::vector<unsigned>& values)
{
    unsigned mex = 0;
    while (std::find(values.begin(), values.end(), mex) != values.end())
        ++mex;
    return mex;
}

// Workers take the questions as they come and answer the oldest last, so that answers
// arrive out of the order they were asked in; a question no longer wanted is cancelled.
// Returns the questions answered, in order.
std::vector<std::pair<int, unsigned>> askAll(MexQuestions& mex, const std::vector<unsigned>& values, int workers)
{
    std::vector<std::pair<int, unsigned>> answered;
    std::vector<int> running;
    for (int rounds = 0; !mex.isDecided() && rounds < 1000; ++rounds) {
        while (static_cast<int>(running.size()) < workers) {
            const int question = mex.nextQuestion();
            if (question < 0)
                break;
            EXPECT_TRUE(mex.isWanted(question));
            mex.setPending(question, true);
            running.push_back(question);
        }
        if (running.empty())
            break;
        const int question = running.back();
        running.pop_back();
        const auto [option, value] = askedBy(mex, question);
        if (!mex.isWanted(question)) {
            mex.setPending(question, false);
            continue;
        }
        EXPECT_EQ(mex.answer(question, answerOf(value, values[option] == value)), "");
        answered.emplace_back(option, value);
    }
    return answered;
}

}

TEST(MexQuestions, TheAnswersProveTheMexAtAnyNumberOfWorkers)
{
    const std::vector<std::vector<unsigned>> cases = {
        {0}, {1}, {1, 0, 1}, {2, 2, 2}, {0, 1, 2, 3}, {3, 2, 1, 0, 5}, {1, 1, 0, 4, 2, 6, 3}, {5, 0, 0, 1, 7, 2, 3, 4},
    };
    for (const std::vector<unsigned>& values : cases) {
        for (const int workers : {1, 2, 4, 9}) {
            SCOPED_TRACE(testing::PrintToString(values) + " on " + std::to_string(workers));
            MexQuestions mex(optionTexts(values.size()));
            askAll(mex, values, workers);
            EXPECT_TRUE(mex.isDecided());
            EXPECT_EQ(mex.proved(), static_cast<int>(mexOf(values)));
            EXPECT_EQ(mex.nextQuestion(), -1);
            EXPECT_EQ(mex.waiting(10), 0u);
        }
    }
}

// One worker asks what the search of one process asks: for each value, the options in their
// order until one has it, and every option of the mex; an option whose value is known is not
// asked again.
TEST(MexQuestions, OneWorkerAsksValueByValueInTheOptionsOrder)
{
    MexQuestions mex(optionTexts(3));
    const std::vector<std::pair<int, unsigned>> asked = askAll(mex, {1, 0, 1}, 1);
    const std::vector<std::pair<int, unsigned>> expected = {{0, 0}, {1, 0}, {0, 1}, {2, 2}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(mex.proved(), 2);
}

TEST(MexQuestions, AnAnswerCancelsTheQuestionsItMakesUseless)
{
    MexQuestions mex(optionTexts(3));
    std::vector<int> running;
    for (int question = mex.nextQuestion(); question >= 0 && running.size() < 5; question = mex.nextQuestion()) {
        mex.setPending(question, true);
        running.push_back(question);
    }
    ASSERT_EQ(running.size(), 5u);
    EXPECT_EQ(askedBy(mex, running[3]), std::make_pair(0, 1u));
    EXPECT_EQ(askedBy(mex, running[4]), std::make_pair(1, 1u));
    const auto wanted = [&] {
        std::vector<bool> flags;
        for (const int question : running)
            flags.push_back(mex.isWanted(question));
        return flags;
    };
    // Option 0 has the value 1: what else it was asked is answered, and no other option
    // needs to have 1.
    EXPECT_EQ(mex.answer(running[3], "value=1"), "");
    EXPECT_EQ(wanted(), std::vector<bool>({false, true, true, false, false}));
    // Option 1 has the value 0: no other option needs to have it.
    EXPECT_EQ(mex.answer(running[1], "value=0"), "");
    EXPECT_EQ(wanted(), std::vector<bool>({false, false, false, false, false}));
}

// An option that leaves nothing has the value 0 without a question; the start's nimber is
// then at least 1.
TEST(MexQuestions, AnEmptyOptionIsOfValueZeroAtOnce)
{
    MexQuestions mex({"P0F", ""});
    const int question = mex.nextQuestion();
    ASSERT_GE(question, 0);
    EXPECT_EQ(askedBy(mex, question), std::make_pair(0, 1u));
    EXPECT_EQ(mex.answer(question, "value!=1"), "");
    EXPECT_EQ(mex.proved(), 1);
}

// Answers that arrive after others made them useless are still checked against them.
TEST(MexQuestions, ContradictoryOrUnreadableAnswersAreRefused)
{
    struct Case {
        const char* name;
        // Of the questions (option 0, value 0), (option 1, value 0), (option 0, value 1):
        // which get which answer, in order.
        std::vector<std::pair<int, const char*>> answers;
    };
    const Case cases[] = {
        {"two values for one option", {{0, "value=0"}, {2, "value=1"}}},
        {"a value refused, then claimed", {{0, "value!=0"}, {0, "value=0"}}},
        {"a value claimed, then refused", {{0, "value=0"}, {0, "value!=0"}}},
        {"an answer to another value", {{1, "value=1"}}},
        {"an answer of another question", {{1, "nimber=0"}}},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        MexQuestions mex(optionTexts(2));
        std::vector<int> questions;
        for (int i = 0; i < 3; ++i) {
            questions.push_back(mex.nextQuestion());
            mex.setPending(questions.back(), true);
        }
        ASSERT_EQ(askedBy(mex, questions[2]), std::make_pair(0, 1u));
        for (std::size_t i = 0; i + 1 < refused.answers.size(); ++i)
            EXPECT_EQ(mex.answer(questions[refused.answers[i].first], refused.answers[i].second), "");
        EXPECT_NE(mex.answer(questions[refused.answers.back().first], refused.answers.back().second), "");
    }
}
