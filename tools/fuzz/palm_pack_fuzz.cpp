// libFuzzer target: any bytes as a Palm pack, every table read out of its stream within the
// cap; what reads keeps each table's record count.

#include "salesforce/distribution/pacote_palm.h"
#include "tools/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::salesforce;
    PalmReadLimits limits;
    limits.maxFileBytes = 1024 * 1024;
    fuzz::refusalAllowed([&] {
        const ConteudoPacotePalm pacote =
            lePacotePalm(fuzz::bytesOf(data, size), QStringLiteral("pacote.pdb"), limits);
        for (const TabelaPacotePalm &t : pacote.tabelas) {
            if (t.banco.records.size() != t.banco.recordAttributes.size())
                std::abort();
        }
    });
    return 0;
}
