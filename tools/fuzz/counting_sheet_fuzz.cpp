// libFuzzer target: any bytes as the workbook of a count's spreadsheet import, loaded as its
// window loads it and then typed and checked column by column (the first byte picks how the
// first row is taken). The product lookup, which needs the database, is left out.

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "stock/counting_sheet_import.h"
#include "stock/ry_spreedsheet.h"
#include "tools/fuzz/fuzz_input.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The .xls helper is found beside the program; the application gives that folder.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using stock::TRyImportacaoPlanilhaContagem;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const auto mode = quint8(fuzz::pick(bytes, 3));
    const QString file = fuzz::fileOf(bytes, QStringLiteral("contagem"));
    stock::TRySpreedsheet book;
    if (!book.CarregarArquivo(file)) {
        fuzz::show("recusa", book.ultimoErro());
        return 0;
    }
    for (int s = 0; s < book.QuantidadePlanilhas(); ++s) {
        stock::TRySpreedsheetSheet &sheet = book.Planilha(s);
        fuzz::refusalAllowed([&] {
            sheet.AlterarPrimeiraLinha(mode);
            (void)sheet.celulas();
            const int fields = sheet.dataset().FieldCount();
            fuzz::show("colunas", TRyImportacaoPlanilhaContagem::ValidaColunas(
                                      sheet, {1, 2, fields > 3 ? 3 : -1}, fields > 3));
            for (int position = 1; position < fields && position <= 3; ++position) {
                stock::TRyLoadFromSpreedsheetValues accepted;
                QStringList errors;
                (void)TRyImportacaoPlanilhaContagem::ValidaValoresColuna(
                    sheet, position, position == 2, position != 1, accepted, errors);
            }
        });
    }
    return 0;
}
