#pragma once

#include <exception>

// The silent abort: a failure that its catcher handles without a message of its own,
// such as a picture decoder rejecting bad data (the caller tries another format or
// reports the picture as unreadable).
class EAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};
