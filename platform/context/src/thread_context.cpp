/*
 * Gives each host thread its own context, created empty and changed through the returned
 * reference.
 */
#include "context/thread_context.h"

namespace hvw::context {
namespace {

thread_local ThreadContext current_thread;

}  // namespace

ThreadContext& CurrentThread() {
    return current_thread;
}

}  // namespace hvw::context
