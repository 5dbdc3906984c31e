#pragma once
// Answers for the yes/no questions a calculation asks through a callback,
// recording what was asked; an unscripted or repeated question fails the test.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace zeltran::test {

template <typename Question>
struct ScriptedQuestions {
    std::map<Question, bool> answers;
    std::vector<Question> asked;

    std::function<bool(Question)> ask() {
        return [this](Question q) {
            for (Question earlier : asked)
                if (earlier == q) ADD_FAILURE() << "question asked twice";
            asked.push_back(q);
            const auto found = answers.find(q);
            if (found == answers.end()) {
                ADD_FAILURE() << "unexpected question";
                return false;
            }
            return found->second;
        };
    }
};

}  // namespace zeltran::test
