/*
 * Lets observers subscribe by pointer to an object and be told together when it changes.
 */
#pragma once

namespace game {

class IObserver;

class IObservable {
public:
    virtual ~IObservable() = default;
    virtual void AddObserver(IObserver* observer) = 0;
    virtual void DeleteObserver(IObserver* observer) = 0;
    virtual void NotifiObserver() = 0;
};

}  // namespace game
