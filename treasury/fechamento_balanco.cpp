/*
 * Closes a branch's months on the balance sheet and calculates the figures of a month. The status,
 * latest closing and balance reads serve both the refusals and the calculation.
 * PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO is the one writer here: it locks, checks through
 * recusaFechamento and inserts in one transaction, and the opening balance goes through it too.
 * CalculaBalancoMes only computes: it starts from the balance stored for the previous month, and
 * its caller decides whether to close with the result.
 */
#include "treasury/fechamento_balanco.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "treasury/demonstracao_resultados.h"
#include "treasury/dre_classes.h"

#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

QString MesAno::texto() const
{
    return u"%1/%2"_s.arg(QString::number(mes).rightJustified(2, u'0'), QString::number(ano));
}

StatusPeriodoBalanco StatusFechamentoBalanco(db::Database &db, int codEmp, int codDiv,
                                             MesAno periodo)
{
    QSqlQuery q = db.exec(u"SELECT DATAHORA, USUARIO FROM TS_FECHAMENTO_BALANCO WHERE COD_EMP = ?"
                          " AND COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                          {codEmp, codDiv, periodo.mes, periodo.ano});
    if (!q.next())
        return {false, u"Aberto"_s};
    return {true, u"Fechado em %1, por %2"_s.arg(q.value(0).toDateTime().toString(u"dd/MM/yyyy"_s),
                                                 q.value(1).toString().trimmed())};
}

std::optional<MesAno> UltimoFechamentoBalanco(db::Database &db, int codEmp, int codDiv)
{
    // The year sorts before the month, so 01/2026 is later than 12/2025.
    QSqlQuery q = db.exec(u"SELECT MES, ANO FROM TS_FECHAMENTO_BALANCO WHERE COD_EMP = ? AND"
                          " COD_DIV = ? ORDER BY ANO DESC, MES DESC LIMIT 1"_s,
                          {codEmp, codDiv});
    if (!q.next())
        return std::nullopt;
    return MesAno{q.value(0).toInt(), q.value(1).toInt()};
}

// No row and a balance of 0 are different answers: callers that test the optional ask whether the
// month is closed, whatever its balance.
std::optional<double> SaldoFechamentoBalanco(db::Database &db, int codEmp, int codDiv,
                                             MesAno periodo)
{
    QSqlQuery q = db.exec(u"SELECT SALDO FROM TS_FECHAMENTO_BALANCO WHERE COD_EMP = ? AND"
                          " COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                          {codEmp, codDiv, periodo.mes, periodo.ano});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

QString RecusaImpressaoBalanco(db::Database &db, int codEmp, int codDiv, MesAno periodo,
                               const QString &usuario)
{
    if (!UltimoFechamentoBalanco(db, codEmp, codDiv))
        return {};
    // Only the month just before counts, not the latest closing: with 03/2026 as the latest,
    // 04/2026 may be printed and 05/2026 may not.
    if (SaldoFechamentoBalanco(db, codEmp, codDiv, periodo.anterior()))
        return {};
    return usuario +
           u", não foi encontrado fechamento para o período exatamente anterior ao solicitado.\r"
           "Necessário realizar o fechamento anterior através da marcação \"Fechar Período\"."_s;
}

namespace {

// Gives the first reason against the closing, or an empty text. It must run under the caller's
// locks, or the answer could be outdated by the time of the insert.
QString recusaFechamento(db::Database &db, const PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO_Args &a)
{
    const MesAno periodo{a.PMES, a.PANO};
    if (a.PMES < 1 || a.PMES > 12)
        return u"Mês inválido para o fechamento: %1."_s.arg(a.PMES);
    // The status text, which holds a user name, is the last argument filled in, so a "%" in the
    // name is not taken for a placeholder.
    if (const StatusPeriodoBalanco s = StatusFechamentoBalanco(db, a.PCOD_EMP, a.PCOD_DIV, periodo);
        s.fechado)
        return u"O período %1 da filial %2 já está fechado (%3). Um período fechado não pode ser"
               " fechado novamente nem alterado."_s.arg(periodo.texto())
            .arg(a.PCOD_DIV)
            .arg(s.texto);
    // A branch without closings may start at any month. After that both gaps and earlier months
    // are refused: with only 03/2026 closed, 05/2026 lacks 04/2026 and 02/2026 lacks 01/2026.
    if (UltimoFechamentoBalanco(db, a.PCOD_EMP, a.PCOD_DIV) &&
        !SaldoFechamentoBalanco(db, a.PCOD_EMP, a.PCOD_DIV, periodo.anterior()))
        return u"O período %1 não está fechado: os meses fecham um de cada vez e em ordem."_s.arg(
            periodo.anterior().texto());
    return {};
}

} // namespace

void PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO(db::Database &db,
                                          const PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO_Args &a)
{
    if (a.PUSUARIO.size() > 100)
        throw Error(u"O campo Usuário aceita no máximo 100 caracteres."_s);
    // The whole block is repeated on a retry, so the locks are taken and the refusals checked
    // afresh each time.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The branch row and its closings: two workstations closing one branch take turns, also
        // before the branch's first closing.
        db::lockRows(db, u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                     {a.PCOD_EMP, a.PCOD_DIV});
        db::lockRows(db, u"SELECT MES FROM TS_FECHAMENTO_BALANCO WHERE COD_EMP = ? AND"
                         " COD_DIV = ?"_s,
                     {a.PCOD_EMP, a.PCOD_DIV});
        // Throwing here leaves the block before the commit, with nothing written.
        if (const QString r = recusaFechamento(db, a); !r.isEmpty())
            throw Error(r);
        // Only a violation of the unique key becomes the message of a closed month; other errors
        // go on unchanged, so runWithRetries receives them as they were raised.
        try {
            db.write(u"INSERT INTO TS_FECHAMENTO_BALANCO (COD_EMP, COD_DIV, MES, ANO, SALDO,"
                     " USUARIO, DATAHORA) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {a.PCOD_EMP, a.PCOD_DIV, a.PMES, a.PANO, ArredondaValor(a.PSALDO, 2),
                      a.PUSUARIO, db::DataHoraServidor(db)});
        } catch (const Error &e) {
            // The unique key: another workstation closed the month in between.
            if (db::isUniqueViolation(e))
                throw Error(u"O período %1 da filial %2 já está fechado. Um período fechado não"
                            " pode ser fechado novamente nem alterado."_s.arg(
                                MesAno{a.PMES, a.PANO}.texto())
                                .arg(a.PCOD_DIV));
            throw;
        }
        tx.commit();
    });
}

void GravaFechamentoInicialBalanco(db::Database &db, int codEmp, int codDiv, MesAno periodo,
                                   double saldo, const QString &usuario, const QDate &hoje)
{
    // Counting months as year times 12 plus month makes them comparable across years: 12/2025 is
    // 24312 and 01/2026 is 24313.
    const int escolhido = periodo.ano * 12 + periodo.mes;
    const int atual = hoje.year() * 12 + hoje.month();
    if (escolhido == atual)
        throw Error(u"Não é possível inserir o saldo acumulado anterior com o período atual!"_s);
    if (escolhido > atual)
        throw Error(u"O período do saldo acumulado anterior não pode ser maior que o período"
                    " atual!"_s);
    // Tested after rounding, as the balance is stored with two decimals: 0.004 would be stored as
    // 0 and is refused.
    if (ArredondaValor(saldo, 2) == 0)
        throw Error(u"Informe o Saldo Acumulado!"_s);
    // The range of the month, the closed months and the order are checked there, so a branch that
    // already has closings is held to the same sequence.
    PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO(db, {.PCOD_EMP = codEmp,
                                              .PCOD_DIV = codDiv,
                                              .PMES = periodo.mes,
                                              .PANO = periodo.ano,
                                              .PSALDO = saldo,
                                              .PUSUARIO = usuario});
}

} // namespace tarvo::treasury

namespace tarvo::treasury {

BalancoMes CalculaBalancoMes(db::Database &db, int codEmp, int codDiv, MesAno periodo,
                             int tipoDataSaida)
{
    BalancoMes b;
    b.periodo = periodo;
    b.inicio = QDate(periodo.ano, periodo.mes, 1);
    b.fim = QDate(periodo.ano, periodo.mes, b.inicio.daysInMonth());
    const db::RowSet estoque = PRC_ERP_CONS_DRE_PRODUTOS(db, {.PCOD_EMP = codEmp,
                                                              .PCOD_DIV = codDiv,
                                                              .PDATA_INI = b.inicio,
                                                              .PDATA_FIM = b.fim,
                                                              .PTIPO = 1,
                                                              .PTIPO_DATA_SAIDA = tipoDataSaida});
    b.estoqueInicial = estoque.value(0, u"ESTOQUE_INICIAL_VALOR"_s).toDouble();
    b.entradas = estoque.value(0, u"ENTRADAS_VALOR"_s).toDouble();
    b.saidas = estoque.value(0, u"SAIDAS_VALOR"_s).toDouble();
    b.estoqueFinal = estoque.value(0, u"ESTOQUE_FINAL_VALOR"_s).toDouble();
    const db::RowSet despesas = PRC_ERP_CONS_DRE_DESPESAS(db, codEmp, codDiv, b.inicio, b.fim);
    // A month without expense rows counts as nothing paid.
    b.totalPago = despesas.rows.isEmpty() ? 0 : despesas.value(0, u"TOTAL_PAGO"_s).toDouble();
    // The 0 stands for a previous month that is not closed, as before the branch's first closing;
    // an exception from the read is not caught here.
    b.saldoAnterior = SaldoFechamentoBalanco(db, codEmp, codDiv, periodo.anterior()).value_or(0);
    // TOTAL_PAGO is negative, so times -1 it is an amount to take off: closing stock 1000, entries
    // 500, opening stock 800, exits 400 and -50 paid give 1000 - 900 - 50 = 50.
    b.resultado = ArredondaValor(
        b.estoqueFinal - (b.entradas + b.estoqueInicial - b.saidas) - (b.totalPago * -1), 2);
    // Adds the result already rounded, so the balance agrees with the figures shown: 200 carried
    // over and a result of 50 give 250.
    b.saldoAtual = ArredondaValor(b.saldoAnterior + b.resultado, 2);
    return b;
}

} // namespace tarvo::treasury
