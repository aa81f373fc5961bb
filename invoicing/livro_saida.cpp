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
    {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_DIV, ITEM, REGRA_CONTABIL, REGRA_BASE_ICMS, REGRA_VR_ICMS,"
                           " REGRA_ISENTAS, REGRA_OUTRAS FROM VW_ERP_LIVRO_SAIDA"
                           " WHERE COD_EMP = ? AND COD_LANC = ?"),
            {company, codLanc});
        while (q.next()) {
            ValoresLivro row;
            row.codDiv = q.value(0).toInt();
            row.item = q.value(1).toInt();
            for (int i = 0; i < 5; ++i)
                row.v[size_t(i)] = ArredondaValor(q.value(2 + i).toDouble(), 2);
            itens.push_back(row);
        }
    }
    std::array<double, 5> total{};
    for (const ValoresLivro &row : itens) {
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
