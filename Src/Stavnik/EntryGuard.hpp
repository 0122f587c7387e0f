// ARCHICAD calls the add-on from its own code: no exception may unwind into it.
#ifndef ENTRYGUARD_HPP
#define ENTRYGUARD_HPP

// The body's result, or `onException` when the body throws.
template <class Result, class Body> Result GuardEntry(Result onException, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return onException;
    }
}

#endif
