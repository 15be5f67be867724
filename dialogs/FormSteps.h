#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

// What owners ask of a dialog whose form is made on first use: a step runs at once when the
// form exists, else when it is made, in the order given; a step whose context is gone by then
// is dropped.
class FormSteps
{
public:
    void add(bool formMade, QObject* context, std::function<void()> step)
    {
        if (formMade)
            step();
        else
            kept_.emplace_back(context, std::move(step));
    }

    // Once the form is made.
    void runKept()
    {
        std::vector<std::pair<QPointer<QObject>, std::function<void()>>> steps;
        steps.swap(kept_);
        for (auto& [context, step] : steps)
            if (context != nullptr)
                step();
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> kept_;
};
