/*
 * Each instance takes its bytes from the embedded resource by passing resourceName to
 * shareResource, whatever length was asked for.
 */
#include "orb/system/VirtualInputData.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system {

// This is the resource key under which the region list is embedded.
std::string VirtualInputData::resourceName = "__ASSET__:file_orb_system_VirtualInputData";

void VirtualInputData::construct(int) { shareResource(resourceName); }

RUNTIME_REGISTRATION(orb_system_VirtualInputData) {
    runtime::Type::define<VirtualInputData>("orb.system.VirtualInputData");
}

}  // namespace orb::system
