// libFuzzer target: any bytes as a register movement file of each layout (native, Avance,
// Criare), read into its sales as the capture does before writing any.

#include "retail/captura_pdv.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int layout = fuzz::pick(bytes, 3);
    fuzz::refusalAllowed([&] {
        if (layout == 0)
            (void)retail::LeMovimentoNativo(bytes);
        else if (layout == 1)
            (void)retail::LeMovimentoAvance(bytes);
        else
            (void)retail::LeMovimentoCriare(bytes, 7);
    });
    return 0;
}
