#include "invoicing/negative_stock_release.h"

#include "framework/db/database.h"

namespace tarvo::invoicing {

namespace {
LiberacaoItemSaldoNegativoPrompt *installed = nullptr;
} // namespace

void installLiberacaoItemSaldoNegativoPrompt(LiberacaoItemSaldoNegativoPrompt *prompt)
{
    installed = prompt;
}

LiberacaoItemSaldoNegativoPrompt *liberacaoItemSaldoNegativoPrompt()
{
    return installed;
}

bool LiberaFaturamentoItemSaldoNegativo(db::Database &db, int company)
{
    const QString habilitado =
        db.scalar(QStringLiteral("SELECT HABFATITESLDNEG FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                  {company})
            .toString()
            .trimmed();
    if (habilitado != QLatin1String("S"))
        return true;
    return installed && installed->libera(db, company);
}

} // namespace tarvo::invoicing
