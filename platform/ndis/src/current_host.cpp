/*
 * Keeps the current NDIS host and its VxD kernel in the context of the calling thread. A scope
 * installs a pair and restores the previous one when it ends, so scopes can nest.
 */
#include "current_host.h"

#include <cstdio>
#include <cstdlib>

#include "context/thread_context.h"
#include "host_internal.h"

namespace hvw::ndis {
namespace {

Host*& CallingThreadsHost() {
    return context::CurrentThread().machine.ndis_host;
}

vxd::VxdKernel*& CallingThreadsVxdKernel() {
    return context::CurrentThread().machine.vxd_kernel;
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

CurrentHostScope::CurrentHostScope(Host* host)
    : previous_(CallingThreadsHost()), previous_kernel_(CallingThreadsVxdKernel()) {
    // A null host clears both entries, and CurrentHost then aborts until another host is
    // installed.
    CallingThreadsHost() = host;
    CallingThreadsVxdKernel() = host ? host->VxdKernel() : nullptr;
}

CurrentHostScope::~CurrentHostScope() {
    CallingThreadsHost() = previous_;
    CallingThreadsVxdKernel() = previous_kernel_;
}

}  // namespace hvw::ndis
