#include "sales/central_faturamento_financeiro.h"

namespace tarvo::sales {

ParametrosValidacaoCentral ParametrosValidacaoCentral::le(db::Database &, int, int)
{
    return {};
}

bool cxbtnValidarFinanceiroClick(ContextoValidacaoCentral &) { return false; }
bool cxbtnValidarRegrasComerciaisClick(ContextoValidacaoCentral &) { return false; }
bool ValidaFinanceiroPedido(ContextoValidacaoCentral &, QString &, QString &) { return true; }
bool VerificaSituacaoPedido(db::Database &, int, int, QString &) { return true; }
bool ValidaDataEntrega(db::Database &, const ParametrosValidacaoCentral &, int, int, const QDate &,
                       const QDate &, QString &)
{
    return true;
}
bool ValidaDiaItinerario(const db::Dataset &, const QDate &, QString &) { return true; }
bool ValidaValorMinimo(db::Database &, const ParametrosValidacaoCentral &, int, int, double,
                       QString &)
{
    return true;
}
bool AtualizaQtdConferidaSetorD(ContextoValidacaoCentral &, QString &) { return true; }

} // namespace tarvo::sales
