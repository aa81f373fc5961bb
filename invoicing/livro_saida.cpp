#include "invoicing/livro_saida.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/transaction.h"
#include "stock/entries_book.h"

#include <QList>
#include <QSqlQuery>

#include <array>
#include <vector>

namespace tarvo::invoicing {

namespace {

using T = QMetaType::Type;

struct ValoresLivro {
    int codDiv = 0;
    int item = 0;
    // Accounting value, ICMS base, ICMS, exempt, other.
    std::array<double, 5> v{};
};

void atualizaLivroSaida(db::RoutineContext &call)
{
    AtualizaLivroSaidaPorLanc(call.db(), call.param(QStringLiteral("@PCOD_EMP")).toInt(),
                              call.param(QStringLiteral("@PCOD_LANC")).toInt());
}

void atualizaLivroSaidaTotal(db::RoutineContext &call)
{
    AtualizaLivroSaidaTotal(call.db(), call.param(QStringLiteral("@PCOD_EMP")).toInt());
}

void atualizaLivroEntradaTotal(db::RoutineContext &call)
{
    stock::AtualizaLivroEntradaTotal(call.db(), call.param(QStringLiteral("@PCOD_EMP")).toInt());
}

} // namespace

void AtualizaLivroSaidaTotal(db::Database &db, int company)
{
    db::Transaction tx(db);
    QList<int> lancamentos;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ?"
                                             " ORDER BY COD_LANC"),
                              {company});
        while (q.next())
            lancamentos.append(q.value(0).toInt());
    }
    for (const int lanc : std::as_const(lancamentos))
        AtualizaLivroSaidaPorLanc(db, company, lanc);
    tx.commit();
}

void AtualizaLivroSaidaPorLanc(db::Database &db, int company, int codLanc)
{
    db::Transaction tx(db);
    std::vector<ValoresLivro> itens;
    std::vector<bool> mudou;
    {
        // The values stored beside the rule's: a row already holding them is not written again
        // (the release refreshes the book of an invoice its generation just wrote).
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT V.COD_DIV, V.ITEM, V.REGRA_CONTABIL, V.REGRA_BASE_ICMS,"
                                   " V.REGRA_VR_ICMS, V.REGRA_ISENTAS, V.REGRA_OUTRAS,"
                                   " I.VR_LV_CONTABIL, I.VR_LV_BASE_CALC_ICMS, I.VR_LV_ICMS,"
                                   " I.VR_LV_ISENTAS, I.VR_LV_OUTRAS FROM VW_ERP_LIVRO_SAIDA V"
                                   " JOIN NF_LANC_ITEM I ON I.COD_EMP = V.COD_EMP"
                                   " AND I.COD_DIV = V.COD_DIV AND I.COD_LANC = V.COD_LANC"
                                   " AND I.ITEM = V.ITEM WHERE V.COD_EMP = ? AND V.COD_LANC = ?"),
                    {company, codLanc});
        while (q.next()) {
            ValoresLivro row;
            row.codDiv = q.value(0).toInt();
            row.item = q.value(1).toInt();
            bool diferente = false;
            for (int i = 0; i < 5; ++i) {
                row.v[size_t(i)] = ArredondaValor(q.value(2 + i).toDouble(), 2);
                const QVariant gravado = q.value(7 + i);
                diferente = diferente || gravado.isNull() ||
                            ArredondaValor(gravado.toDouble(), 2) != row.v[size_t(i)];
            }
            itens.push_back(row);
            mudou.push_back(diferente);
        }
    }
    std::array<double, 5> total{};
    for (size_t n = 0; n < itens.size(); ++n) {
        const ValoresLivro &row = itens[n];
        if (mudou[n])
            db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL = ?,"
                                   " VR_LV_BASE_CALC_ICMS = ?, VR_LV_ICMS = ?, VR_LV_ISENTAS = ?,"
                                   " VR_LV_OUTRAS = ? WHERE COD_EMP = ? AND COD_DIV = ?"
                                   " AND COD_LANC = ? AND ITEM = ?"),
                    {row.v[0], row.v[1], row.v[2], row.v[3], row.v[4], company, row.codDiv, codLanc,
                     row.item});
        for (size_t i = 0; i < total.size(); ++i)
            total[i] += row.v[i];
    }
    for (double &t : total)
        t = ArredondaValor(t, 2);
    db.exec(QStringLiteral("UPDATE NF_LANC SET VR_LV_CONTABIL = ?, VR_LV_BASE_CALC_ICMS = ?,"
                           " VR_LV_ICMS = ?, VR_LV_ISENTAS = ?, VR_LV_OUTRAS = ?,"
                           " VR_LV_BASE_ICMS_ST = B_ICMS_SUB, VR_LV_VR_ICMS_ST = VR_ICMS_SUB"
                           " WHERE COD_EMP = ? AND COD_LANC = ?"),
            {total[0], total[1], total[2], total[3], total[4], company, codLanc});
    tx.commit();
}

void registerLivroSaidaRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_LANC"), T::Int},
                          {QStringLiteral("@PNF_COMP"), T::QString},
                          {QStringLiteral("@PCOD_TRAT_FISC"), T::Int}},
                         atualizaLivroSaida});
    db::registerRoutine({QStringLiteral("SP_ERP_ATUALIZA_LIVRO_SAIDA_TOTAL"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int}},
                         atualizaLivroSaidaTotal});
    db::registerRoutine({QStringLiteral("SP_ERP_ATUALIZA_LIVRO_ENTRADA_TOTAL"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int}},
                         atualizaLivroEntradaTotal});
}

} // namespace tarvo::invoicing
