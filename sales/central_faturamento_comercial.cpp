#include "sales/central_faturamento_comercial.h"

namespace tarvo::sales {

bool ValidaRegrasComerciaisPedido(ContextoValidacaoCentral &, QString &, QString &,
                                  EstadoItensCentral &)
{
    return true;
}
bool ValidaRegrasComerciaisItens(ContextoValidacaoCentral &, QString &, QString &,
                                 EstadoItensCentral &)
{
    return true;
}
bool ValidaMultiplosItem(ContextoValidacaoCentral &, QString &) { return true; }
bool ValidaVolumesItem(ContextoValidacaoCentral &, QString &, EstadoItensCentral &) { return true; }
bool ValidaQtdConferidaItem(ContextoValidacaoCentral &, QString &, EstadoItensCentral &)
{
    return true;
}
bool ValidaLoteValidadeManual(ContextoValidacaoCentral &, QString &) { return true; }
bool AtualizaQtdConferida(db::Database &, db::Dataset &, AlcanceQtdConferida, QString &)
{
    return true;
}
bool ValidaVerbaComercial(db::Database &, const ParametrosValidacaoCentral &, int, int, QString &,
                          double, double, int)
{
    return true;
}
bool PercentualDeducaoVerba(db::Database &, int, int, QString &, double &percentual, int, int)
{
    percentual = 0;
    return true;
}

} // namespace tarvo::sales
