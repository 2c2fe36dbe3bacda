#pragma once
// A failure of the network layer: a bad address, a refused connection, a TLS
// failure, a timeout or a broken response. The text is what callers see.
#include "runtime/Exception.h"

namespace native::net {

class NetError : public runtime::Exception {
public:
    using runtime::Exception::Exception;
};

}  // namespace native::net
