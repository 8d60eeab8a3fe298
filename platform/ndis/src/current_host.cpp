#include "current_host.h"

#include <cstdio>
#include <cstdlib>

namespace hvw::ndis {
namespace {

thread_local Host* current_host = nullptr;

}  // namespace

Host& CurrentHost() {
    if (!current_host) {
        std::fputs("NDIS called outside a running NDIS host\n", stderr);
        std::abort();
    }
    return *current_host;
}

CurrentHostScope::CurrentHostScope(Host* host) : previous_(current_host) {
    current_host = host;
}

CurrentHostScope::~CurrentHostScope() {
    current_host = previous_;
}

}  // namespace hvw::ndis
