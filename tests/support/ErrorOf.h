// The message of the runtime error a call throws, or a text saying it threw none.
#pragma once

#include <stdexcept>
#include <string>

template <typename Call>
std::string ErrorOf(Call&& call) {
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}
