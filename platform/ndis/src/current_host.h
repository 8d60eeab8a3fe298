#pragma once

// The host whose driver is running on this thread: the NDIS and HAL entry points, which the
// driver calls without naming a host, find it here, and the Windows 9x services the kernel the
// host serves with. Set only while the host calls into a driver.

namespace hvw::vxd {
class VxdKernel;
}

namespace hvw::ndis {

class Host;

// The running host; a driver call outside any host is a fault and stops the program.
Host& CurrentHost();

class CurrentHostScope {
  public:
    explicit CurrentHostScope(Host* host);
    ~CurrentHostScope();
    CurrentHostScope(const CurrentHostScope&) = delete;
    CurrentHostScope& operator=(const CurrentHostScope&) = delete;

  private:
    Host* previous_;
    vxd::VxdKernel* previous_kernel_;
};

}  // namespace hvw::ndis
