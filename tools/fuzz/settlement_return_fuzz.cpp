// libFuzzer target: any bytes as a CNAB 400 settlement return, read for each of the banks whose
// positions the settlement capture knows (the first byte picks the bank).

#include "collection/captura_liquidacao.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    QByteArray bytes = fuzz::bytesOf(data, size);
    struct Bank {
        const char *code;
        const char *portfolio;
    };
    static const Bank banks[] = {{"237", "09"}, {"341", "109"}, {"353", "101"},
                                 {"001", "17"},  {"399", "CNR"}, {"104", "1"}};
    const Bank &bank = banks[fuzz::pick(bytes, int(std::size(banks)))];
    fuzz::refusalAllowed([&] {
        (void)receivables::LeArquivoLiquidacao(bytes, QString::fromLatin1(bank.code),
                                              QString::fromLatin1(bank.portfolio),
                                              QStringLiteral("1234567"),
                                              QStringLiteral("13001234"));
    });
    return 0;
}
