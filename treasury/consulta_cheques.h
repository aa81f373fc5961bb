#pragma once

// The cheque queries: the query window's lists of received ("Terceiros") and issued
// ("Emitidos") cheques, and PRC_ERP_TS_CONS_CHEQUES behind the cheque report. Every read is of
// one company and binds every value; the statements are built from fixed fragments only.

#include "framework/app/sql_filters.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct ChequeConsultado {
    int chequeId = 0;
    QString codBan, agencia, contaCorrente, numCheq, cmc7, obs;
    double valor = 0;
    QDate dataPagto, dtBaixa, dataMovto;
};

// "Terceiros": the company's received cheques (EMITIDO "N") of a situation, good for dates in
// the period (each bound when valid), by good-for date. With a document type, only cheques
// paying a receivable instalment of that type. With `usuarioFiliais`, only the branches that
// user may see (a user limited by branch).
enum class SituacaoConsulta { Disponivel, Utilizado, Devolvido, Depositado, Programado };
struct FiltroChequesTerceiros {
    int company = 0;
    std::optional<int> usuarioFiliais;
    QDate dataIni, dataFim;
    SituacaoConsulta situacao = SituacaoConsulta::Disponivel;
    QString tipoDocumento; // empty: every type
};
QList<ChequeConsultado> ConsultaChequesTerceiros(db::Database &db,
                                                 const FiltroChequesTerceiros &f);
// "Não existe cheque disponível", "… utilizado", "… devolvido", "… depositado", "… programado".
QString MensagemSemCheques(SituacaoConsulta s);

// "Emitidos": the company's branch's issued cheques, open and/or written off (neither ticked:
// both), of one account or every one, by the periods given (each date bound when valid).
struct FiltroChequesEmitidos {
    int company = 0;
    int codFil = 0;
    QString banco, agencia, conta; // all empty: every account
    QDate dataIni, dataFim;
    QDate emissaoIni, emissaoFim;
    bool abertos = false;
    bool liquidados = false;
    QDate baixaIni, baixaFim;
};
QList<ChequeConsultado> ConsultaChequesEmitidos(db::Database &db, const FiltroChequesEmitidos &f);

// The cheque report's rows. The rule: the company's cheques; branches from the list (empty, or
// holding 0 for "000-TODAS": every branch); "S" in PVINC_CR / PVINC_CP keeps cheques with at
// least one receivable / payable link; bank (three digits), agency and account equal to the
// trimmed texts when given; each period whose two dates are valid bounds its column, both days
// whole; statuses from the list ('T' or empty: every one); PCHQ_EMIT "S" issued cheques only;
// reasons from the list when given (0, "00-TODOS": every cheque, returned or not); name and
// document equal to the trimmed text, or containing it (case-insensitive) when "similar".
// One row per cheque and linked instalment, receivable links ("01_CR") before payable ones
// ("02_CP"), a cheque without links in one row with FINANC_TIPO empty; by cheque id.
struct PRC_ERP_TS_CONS_CHEQUES_Args {
    int PCOD_EMP = 0;
    app::InListFilter PCOD_DIV_CHQ;
    QString PVINC_CP = QStringLiteral("N");
    QString PVINC_CR = QStringLiteral("N");
    QString PCOD_BAN, PAGENCIA, PCONTA_CORRENTE;
    QDate PDATA_PAGTO_INI, PDATA_PAGTO_FIM;
    QDate PDATA_MOVTO_INI, PDATA_MOVTO_FIM;
    QDate PDT_EMISSAO_INI, PDT_EMISSAO_FIM;
    app::InListFilter PSTATUS;
    QString PCHQ_EMIT = QStringLiteral("N");
    std::optional<app::InListFilter> PDEV_ALINEA;
    QString PNOME_CHEQUE;
    bool PNOME_SEMELHANCA = false;
    QString PCPF_CHEQUE;
    bool PCPF_SEMELHANCA = false;
};
db::RowSet PRC_ERP_TS_CONS_CHEQUES(db::Database &db, const PRC_ERP_TS_CONS_CHEQUES_Args &args);

} // namespace tarvo::treasury
