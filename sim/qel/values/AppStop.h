#pragma once

#include <string>

// Ends the running program: thrown by the stop key, by HALT paths and after a
// fatal run-time error, and caught by the program's run, which shows the
// message. It deliberately does not derive from std::exception, so that no
// handler meant for library failures swallows it.
class AppStop {
public:
    explicit AppStop(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};
