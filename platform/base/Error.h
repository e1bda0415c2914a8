#pragma once

#include <exception>
#include <string>

namespace velmora::platform {

// Base of every failure the program reports to the person. The message is
// single-byte text in the system code page, exactly as it is shown; each kind
// of failure derives its own small class where the failure is known.
class Error : public std::exception {
public:
    explicit Error(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& message() const noexcept { return m_message; }

private:
    std::string m_message;
};

} // namespace velmora::platform
