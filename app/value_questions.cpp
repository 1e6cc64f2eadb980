/*
 * Joins a question and its position into one job text, and splits such a text again.
 */
#include "app/value_questions.h"

std::string ValueQuestions::questionJob(std::string_view asked, std::string_view position)
{
    std::string job = "?";
    job.append(asked);
    job += '?';
    job.append(position);
    return job;
}

bool ValueQuestions::readQuestionJob(std::string_view job, std::string& asked, std::string& position)
{
    if (!job.starts_with('?'))
        return false;
    // The second '?' ends asked, so asked itself must hold none: "?a?b" gives "a" and "b".
    const std::size_t end = job.find('?', 1);
    if (end == std::string_view::npos)
        return false;
    asked.assign(job.substr(1, end - 1));
    position.assign(job.substr(end + 1));
    return true;
}
