#include "invoicing/fatura_nota.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

std::optional<RecusaNf> ValidaParcelaFatura(const ParcelaFatura &p, const QDate &hoje)
{
    const auto erro = [](const QString &t) { return RecusaNf{t, QLatin1Char('E')}; };
    if (!p.valor)
        return erro(u"Valor da parcela deve ser preenchido!"_s);
    if (p.desconto < 0)
        return erro(u"Valor do desconto deve ser maior que zero"_s);
    if (EmCentavos(p.desconto) > EmCentavos(*p.valor))
        return erro(u"Valor do desconto não pode ser maior que o valor da parcela"_s);
    if (!p.vencimento.isValid())
        return erro(u"Data de Vencimento deve ser preenchida!"_s);
    if (p.vencimento < hoje)
        return erro(u"Data de Vencimento deve ser maior ou igual a data atual!"_s);
    return std::nullopt;
}

FaturaNota FaturaNota::carrega(db::Database &db, int empresa, int filial, int codLanc)
{
    FaturaNota f;
    f.empresa_ = empresa;
    f.filial_ = filial;
    f.codLanc_ = codLanc;
    QSqlQuery q = db.exec(u"SELECT PARCELA, VALOR, DT_VENCTO, VR_DESC_ORIG_PEDIDO,"
                          " DESCONTO_INST_CAIXA FROM NF_FATURA WHERE COD_EMP = ? AND COD_DIV = ?"
                          " AND COD_LANC = ? ORDER BY PARCELA"_s,
                          {empresa, filial, codLanc});
    while (q.next()) {
        ParcelaFatura p;
        p.parcela = q.value(0).toInt();
        if (!q.value(1).isNull())
            p.valor = q.value(1).toDouble();
        p.vencimento = q.value(2).toDate();
        p.desconto = q.value(3).toDouble();
        p.descontoCaixa = q.value(4).toDouble();
        f.parcelas_.push_back(p);
    }
    return f;
}

ParcelaFatura &FaturaNota::inclui()
{
    ParcelaFatura p;
    p.parcela = parcelas_.empty() ? 1 : parcelas_.back().parcela + 1;
    parcelas_.push_back(p);
    return parcelas_.back();
}

void FaturaNota::exclui(int parcela)
{
    parcelas_.erase(std::remove_if(parcelas_.begin(), parcelas_.end(),
                                   [parcela](const ParcelaFatura &p) {
                                       return p.parcela == parcela;
                                   }),
                    parcelas_.end());
}

std::optional<RecusaNf> FaturaNota::confirma(db::Database &db, bool *descontoIgnorado) const
{
    qint64 valores = 0;
    qint64 descontos = 0;
    for (const ParcelaFatura &p : parcelas_) {
        valores += EmCentavos(p.valor.value_or(0));
        descontos += EmCentavos(p.desconto);
    }
    const QVariantList chave{empresa_, filial_, codLanc_};
    db::Transaction tx(db);
    QSqlQuery nota =
        db::lockRows(db, u"SELECT VR_NF FROM NF_LANC WHERE "_s + CondicaoNotaPorChave(db), chave);
    if (!nota.next())
        return RecusaNf{u"Lançamento não encontrado"_s, QLatin1Char('I')};
    if (valores != EmCentavos(nota.value(0).toDouble()))
        return RecusaNf{u"Valores não conferem"_s, QLatin1Char('I')};
    db.write(u"DELETE FROM NF_FATURA WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"_s,
             chave);
    for (const ParcelaFatura &p : parcelas_)
        db.write(u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR, DT_VENCTO,"
                 " VR_DESC_ORIG_PEDIDO, DESCONTO_INST_CAIXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {empresa_, filial_, codLanc_, p.parcela, p.valor.value_or(0),
                  p.vencimento.isValid() ? QVariant(QDateTime(p.vencimento, QTime(0, 0)))
                                         : QVariant(),
                  p.desconto, p.descontoCaixa});
    tx.commit();
    if (descontoIgnorado)
        *descontoIgnorado = descontos > 0;
    return std::nullopt;
}

} // namespace tarvo::invoicing
