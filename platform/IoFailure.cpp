#include "platform/IoFailure.h"

#include <utility>

namespace tavrin::platform {

namespace {

const char* operationName(IoFailure::Operation operation) {
    switch (operation) {
    case IoFailure::Operation::Open:
        return "open";
    case IoFailure::Operation::Create:
        return "create";
    case IoFailure::Operation::Read:
        return "read";
    case IoFailure::Operation::Write:
        return "write";
    case IoFailure::Operation::Close:
        return "close";
    }
    return "use";
}

} // namespace

IoFailure::IoFailure(Operation operation, std::string file, ErrorKind kind, int systemCode)
    : std::runtime_error(std::string("cannot ") + operationName(operation) + " " + file +
                         " (system error " + std::to_string(systemCode) + ")"),
      operation_(operation), file_(std::move(file)), kind_(kind), systemCode_(systemCode) {}

} // namespace tavrin::platform
