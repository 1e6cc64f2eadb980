#include "app/mex_questions.h"

#include <charconv>

namespace {

// How many values above the lowest one not found yet are asked about.
constexpr unsigned lookAhead = 1;

// A worker's answer as the Grundy kind's job root writes it: "value=v" or "value!=v".
bool readAnswer(std::string_view result, unsigned& value, bool& yes)
{
    std::string_view rest;
    if (result.starts_with("value="))
        rest = result.substr(6);
    else if (result.starts_with("value!="))
        rest = result.substr(7);
    else
        return false;
    yes = result[5] == '=';
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return error == std::errc() && end == rest.data() + rest.size();
}

}

MexQuestions::MexQuestions(std::vector<std::string> optionTexts)
    : options(std::move(optionTexts)), optionValues(options.size(), -1),
      refuted(options.size(), std::vector<bool>(options.size() + 1, false)), covered(options.size() + 1, false)
{
    for (std::size_t option = 0; option < options.size(); ++option)
        if (options[option].empty()) {
            optionValues[option] = 0;
            covered[0] = true;
        }
    if (!options.empty())
        proveMex();
}

// The mex of n options is at most n: the questions of larger values are never needed. The
// questions of a value go out once those of the values below it are all out, one value
// ahead at most: an answer of the value after next helps only if both values below it are
// found, and is most often thrown away.
int MexQuestions::nextQuestion()
{
    const unsigned lowest = lowestUncovered();
    for (unsigned value = lowest; nimber < 0 && value < covered.size() && value <= lowest + lookAhead; ++value) {
        if (covered[value])
            continue;
        for (int option = 0; option < static_cast<int>(options.size()); ++option) {
            if (!isAskable(option, value))
                continue;
            const auto [found, isNew] = numbers.try_emplace({option, value}, static_cast<int>(questions.size()));
            if (isNew)
                questions.push_back({option, value});
            return found->second;
        }
    }
    return -1;
}

std::string MexQuestions::jobText(int question) const
{
    const Question& asked = questions[question];
    return questionJob(std::to_string(asked.value), options[asked.option]);
}

bool MexQuestions::isWanted(int question) const
{
    const Question& asked = questions[question];
    return nimber < 0 && !asked.answered && !covered[asked.value] && isOpen(asked.option, asked.value);
}

void MexQuestions::setPending(int question, bool pending) { questions[question].pending = pending; }

std::string MexQuestions::answer(int question, std::string_view result)
{
    Question& asked = questions[question];
    asked.pending = false;
    unsigned value = 0;
    bool yes = false;
    if (!readAnswer(result, value, yes) || value != asked.value)
        return "a worker answered \"" + std::string(result) + "\" to the question whether an option's value is "
            + std::to_string(asked.value);
    asked.answered = true;
    int& known = optionValues[asked.option];
    if (yes ? (known >= 0 && known != static_cast<int>(value)) || refuted[asked.option][value]
            : known == static_cast<int>(value))
        return "the workers' answers contradict each other on the value of an option of the start";
    if (yes) {
        known = static_cast<int>(value);
        covered[value] = true;
    } else {
        refuted[asked.option][value] = true;
    }
    proveMex();
    return {};
}

std::size_t MexQuestions::waiting(std::size_t atMost) const
{
    std::size_t count = 0;
    const unsigned lowest = lowestUncovered();
    for (unsigned value = lowest; nimber < 0 && value < covered.size() && value <= lowest + lookAhead && count < atMost;
         ++value)
        for (int option = 0; option < static_cast<int>(options.size()) && count < atMost; ++option)
            count += isAskable(option, value) ? 1 : 0;
    return count;
}

bool MexQuestions::isOpen(int option, unsigned value) const
{
    return optionValues[option] < 0 && !refuted[option][value];
}

bool MexQuestions::isAskable(int option, unsigned value) const
{
    if (nimber >= 0 || covered[value] || !isOpen(option, value))
        return false;
    const auto found = numbers.find({option, value});
    return found == numbers.end() || (!questions[found->second].pending && !questions[found->second].answered);
}

unsigned MexQuestions::lowestUncovered() const
{
    unsigned value = 0;
    while (value < covered.size() && covered[value])
        ++value;
    return value;
}

// The lowest value no option has is the nimber once every option is known not to have it.
void MexQuestions::proveMex()
{
    const unsigned value = lowestUncovered();
    for (std::size_t option = 0; option < options.size(); ++option)
        if (isOpen(static_cast<int>(option), value))
            return;
    nimber = static_cast<int>(value);
}
