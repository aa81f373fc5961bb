#include "invoicing/fechamento_estoque_fiscal.h"

#include "framework/core/format_float.h"
#include "framework/db/transaction.h"
#include "stock/stock_rules.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

QString NomeColunaEstoqueFilial(int branch)
{
    return u"Estoq.Fil %1"_s.arg(branch);
}

int FilialDaColunaEstoque(const QString &columnName)
{
    return columnName.section(u' ', 1).trimmed().toInt();
}

QString HistoricoFechamentoFiscal(double carregado)
{
    return u"Fechamento Fiscal por Inventário (Saldo Anterior ao Fechto : "_s +
           formatFloat(u"#,###0.000"_s, carregado) + u")"_s;
}

void GravaFechamentoEstoqueFiscal(db::Database &db, int company, const QString &apelido,
                                  const QList<ProdutoFechamentoFiscal> &alterados,
                                  const MovimentoFechamentoFiscal &movimenta)
{
    const MovimentoFechamentoFiscal movimento =
        movimenta ? movimenta
                  : [](db::Database &conn, int emp, int fil, int prod, const QString &unid,
                       double qtd, const QString &hist, const QString &user) {
                        stock::MovimentaEstoque(conn, emp, fil, prod, unid, u"F"_s, qtd, hist,
                                                user, u"1"_s, u"N"_s, u"S"_s);
                    };
    db::Transaction tx(db);
    for (const ProdutoFechamentoFiscal &p : alterados)
        for (const EstoqueFilialFechamento &f : p.filiais)
            movimento(db, company, f.branch, p.codProd, p.unid, f.contado,
                      HistoricoFechamentoFiscal(f.carregado), apelido);
    tx.commit();
}

} // namespace tarvo::invoicing
