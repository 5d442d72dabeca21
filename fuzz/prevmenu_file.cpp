// Preview menu data files read from arbitrary bytes; what was read writes
// back and reads again to the same buttons.
#include <cstddef>
#include <cstdint>

#include "common/error.h"
#include "common/stream.h"
#include "components/kinds/prevmenu_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    TConstMemoryStream in(data, static_cast<std::int64_t>(size));
    TPrevMenuData menu;
    try {
        menu = ReadPrevMenu(in, "dir\\");
    } catch (const EVeskError&) {
        return 0;
    }
    TMemoryStream out;
    WritePrevMenu(out, menu);
    out.SetPosition(0);
    const TPrevMenuData again = ReadPrevMenu(out, "");
    if (again.Buttons.size() != menu.Buttons.size() || again.Width != menu.Width) __builtin_trap();
    return 0;
}
