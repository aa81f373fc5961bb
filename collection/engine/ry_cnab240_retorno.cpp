#include "collection/engine/ry_cnab240_retorno.h"

#include "collection/engine/ry_titulo.h"

namespace tarvo::collection::engine {

using namespace records;

// The U segment of a CNAB 240 return, shared with the other banks' readers.
const RecordLayout &RetornoSegmentoU240()
{
    static const RecordLayout l(QStringLiteral("CNAB 240 retorno, segmento U"), 240,
        {alpha("Segmento", 14, 1), decimal("ValorMoraJuros", 18, 15, 2),
         decimal("ValorDesconto", 33, 15, 2), decimal("ValorAbatimento", 48, 15, 2),
         decimal("ValorIOF", 63, 15, 2), decimal("ValorRecebido", 78, 15, 2),
         decimal("ValorOutrasDespesas", 108, 15, 2), decimal("ValorOutrosCreditos", 123, 15, 2),
         date("DataOcorrencia", 138, 8, "ddmmyyyy"), date("DataCredito", 146, 8, "ddmmyyyy")},
        Coverage::GapsAreFiller);
    return l;
}

void LerSegmentoU240(const RecordReader &u, TRyTitulo &t)
{
    t.ValorMoraJuros = Currency{u.scaled("ValorMoraJuros", 4)};
    t.ValorDesconto = Currency{u.scaled("ValorDesconto", 4)};
    t.ValorAbatimento = Currency{u.scaled("ValorAbatimento", 4)};
    t.ValorIOF = Currency{u.scaled("ValorIOF", 4)};
    t.ValorRecebido = Currency{u.scaled("ValorRecebido", 4)};
    t.ValorOutrasDespesas = Currency{u.scaled("ValorOutrasDespesas", 4)};
    t.ValorOutrosCreditos = Currency{u.scaled("ValorOutrosCreditos", 4)};
    t.DataOcorrencia = u.date("DataOcorrencia");
    t.DataCredito = u.date("DataCredito");
}

} // namespace tarvo::collection::engine
