#include "invoicing/ajuste_livro_saida.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"

#include <QVariant>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

bool ValidaTotaisItemLivro(const ItemAjusteLivroSaida &item)
{
    return ArredondaValor(item.base + item.isentas + item.outras, 2) ==
           ArredondaValor(item.contabil, 2);
}

TotaisLivroSaida TotalizaItens(const QList<ItemAjusteLivroSaida> &itens)
{
    TotaisLivroSaida t;
    for (const ItemAjusteLivroSaida &i : itens) {
        if (!ValidaTotaisItemLivro(i))
            throw Error(
                u"Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!"_s);
        t.contabil += i.contabil;
        t.base += i.base;
        t.icms += i.icms;
        t.isentas += i.isentas;
        t.outras += i.outras;
    }
    return t;
}

TotaisLivroSaida GravaAjusteLivroSaida(db::Database &db, const AjusteLivroSaida &ajuste)
{
    const TotaisLivroSaida t = TotalizaItens(ajuste.itens);
    const auto valor = [](double v) { return ArredondaValor(v, 2); };
    db::Transaction tx(db);
    const int notas =
        db.write(u"UPDATE NF_LANC SET ESPECIE_NF = ?, SERIE = ?, VR_LV_CONTABIL = ?,"
                 " VR_LV_BASE_CALC_ICMS = ?, VR_LV_ICMS = ?, VR_LV_ISENTAS = ?, VR_LV_OUTRAS = ?"
                 " WHERE "_s +
                     CondicaoNotaPorChave(db),
                 {ajuste.especie.trimmed().toUpper(), ajuste.serie.trimmed().toUpper(),
                  valor(t.contabil), valor(t.base), valor(t.icms), valor(t.isentas),
                  valor(t.outras), ajuste.codEmp, ajuste.codDiv, ajuste.codLanc});
    if (notas != 1)
        throw Error(u"Nota fiscal %1 não encontrada."_s.arg(ajuste.codLanc));
    for (const ItemAjusteLivroSaida &i : ajuste.itens) {
        const QString cfop = i.cfop.trimmed();
        const int itens = db.write(
            u"UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL = ?, ICMS = ?, VR_LV_BASE_CALC_ICMS = ?,"
            " VR_LV_ICMS = ?, VR_LV_ISENTAS = ?, VR_LV_OUTRAS = ?, CFOP_NFS = ?"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND ITEM = ?"_s,
            {valor(i.contabil), valor(i.aliqIcms), valor(i.base), valor(i.icms), valor(i.isentas),
             valor(i.outras), cfop.isEmpty() ? QVariant() : QVariant(cfop), ajuste.codEmp,
             ajuste.codDiv, ajuste.codLanc, i.item});
        if (itens != 1)
            throw Error(u"Item %1 da nota fiscal %2 não encontrado."_s.arg(i.item).arg(ajuste.codLanc));
    }
    tx.commit();
    return t;
}

} // namespace tarvo::invoicing
