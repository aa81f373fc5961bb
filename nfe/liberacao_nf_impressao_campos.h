#pragma once

// How the invoice form reads the run's rows: settings of the branch's NF_CFG_P row, switches of
// the fiscal treatment, amounts and dates as the form prints them.

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "nfe/liberacao_nf.h"

namespace tarvo::nfe {

inline QVariant configNF(const NotaEmLiberacao &nota, const char *coluna)
{
    return nota.configuracao.value(QString::fromLatin1(coluna));
}

inline int inteiroConfigNF(const NotaEmLiberacao &nota, const char *coluna)
{
    return configNF(nota, coluna).toInt();
}

inline QString textoConfigNF(const NotaEmLiberacao &nota, const char *coluna)
{
    return configNF(nota, coluna).toString().trimmed();
}

inline bool simConfigNF(const NotaEmLiberacao &nota, const char *coluna)
{
    return textoConfigNF(nota, coluna) == u"S";
}

inline QString textoTratamentoNF(const NotaEmLiberacao &nota, const char *coluna)
{
    return nota.tratamento.value(QString::fromLatin1(coluna)).toString().trimmed();
}

inline QString valorImpressaoNF(const QVariant &valor)
{
    return formatFloat(QStringLiteral("###,##0.00"), valor.toDouble());
}

inline QString dataImpressaoNF(const QVariant &valor)
{
    return db::toDate(valor).toString(u"dd/MM/yyyy");
}

} // namespace tarvo::nfe
