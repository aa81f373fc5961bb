// libFuzzer target: any bytes as a return file of the Santander layouts (240 and 400), read by the boleto
// engine (the first byte: the assignor from the file or the portfolio's).

#include "tools/fuzz/bank_return.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tarvo::fuzz::readBankReturn(tarvo::collection::engine::TRyTipoCobranca::RycobSantander, data, size);
    return 0;
}
