#include "current_host.h"

#include <cstdio>
#include <cstdlib>

#include "context/thread_context.h"

namespace hvw::ndis {
namespace {

Host*& CallingThreadsHost() {
    return context::CurrentThread().machine.ndis_host;
}

}  // namespace

Host& CurrentHost() {
    Host* const host = CallingThreadsHost();
    if (!host) {
        std::fputs("NDIS called outside a running NDIS host\n", stderr);
        std::abort();
    }
    return *host;
}

CurrentHostScope::CurrentHostScope(Host* host) : previous_(CallingThreadsHost()) {
    CallingThreadsHost() = host;
}

CurrentHostScope::~CurrentHostScope() {
    CallingThreadsHost() = previous_;
}

}  // namespace hvw::ndis
