/*
 * Calls the handler and shows one error box for an exception caught here.
 */
#include "platform/widgets/EventGuard.h"

#include "platform/base/Error.h"
#include "platform/widgets/MessageBoxes.h"

#include <exception>
#include <new>

namespace velmora::platform {

void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Error& e) {
        showErrorBox(e.message());
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, its base, which would otherwise take it first.
        showErrorBox("Out of memory");
    } catch (const std::exception& e) {
        showErrorBox(e.what());
    }
}

} // namespace velmora::platform
