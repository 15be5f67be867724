#pragma once

#include <functional>
#include <utility>

#include <QObject>
#include <QPointer>

// A window object (a dialog) its owner builds only when something first asks for it.
//
// get(), `->` and the conversion to `T*` make it on first use: `make` builds it, then
// `setUp` finishes it while get() already answers with it, so set-up code that reaches back
// through the owner finds it. During `make` itself get() answers null. existing() and
// created() never make it: for code that only asks whether it is open, tears it down, or
// has nothing to do without it.
//
// The object belongs to its Qt parent and goes with it unless destroy() frees it first;
// after destroy() or stopMaking() nothing is made again. The owner calls them in its
// destructor, since this holder frees nothing by itself. An object deleted by anyone else
// is forgotten, and the next get() makes a new one. GUI thread only.
template <class T>
class LazyWidget {
public:
    LazyWidget() = default;
    LazyWidget(const LazyWidget&) = delete;
    LazyWidget& operator=(const LazyWidget&) = delete;

    // Needs T complete, so only the code that sets the factory includes the header of T.
    template <class Make, class SetUp>
    void setFactory(Make make, SetUp setUp)
    {
        build_ = [this, make = std::move(make), setUp = std::move(setUp)]() mutable {
            T* made = make();
            object_ = made;
            guard_ = made;
            if (made != nullptr)
                setUp(made);
        };
        free_ = [](T* object) { delete object; };
    }

    // The object, made now when there is none; null after destroy() or while it is made.
    T* get() const
    {
        if (T* object = existing())
            return object;
        if (!build_ || building_)
            return nullptr;
        building_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{building_};
        build_();
        return existing();
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

    // The object when it was made and still lives, else null; never makes it.
    T* existing() const { return guard_.isNull() ? nullptr : object_; }
    bool created() const { return existing() != nullptr; }

    // Nothing is made from now on; one already made stays.
    void stopMaking() { build_ = nullptr; }

    // Frees the object when there is one; nothing is made afterwards.
    void destroy()
    {
        stopMaking();
        T* object = existing();
        object_ = nullptr;
        guard_.clear();
        if (object != nullptr && free_)
            free_(object);
    }

private:
    std::function<void()> build_;
    std::function<void(T*)> free_;
    mutable T* object_ = nullptr;
    mutable QPointer<QObject> guard_;  // clears itself when the object goes
    mutable bool building_ = false;
};
