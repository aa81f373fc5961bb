#pragma once

// The SPED Fiscal (EFD ICMS/IPI) run of layouts 13 to 18: blocks 0, B, C, D, E, G, H, K, 1
// and 9 in file order through the pipe writer, over a snapshot of the window's options. No
// widget here: progress and cancel go through the job's control, and a search that fails ends
// the run with its message (FalhaGeracaoSped) for the window to show after the job.

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

// The period of a block E search over the branch list PCOD_DIV ("(3)"); PTIPO selects nothing.
struct ApuracaoSped_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
};
// The same for the IPI searches; PIGNORA_ENF_DECLA selects nothing.
struct IpiSped_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
    QString PIGNORA_ENF_DECLA;
};
// A block K production search of the branch; PCOD_PROD_STRING and PCOD_PROD select nothing.
struct ProducaoSped_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_PROD_STRING;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_PROD;
};

// The ICMS assessment of the period (E110): debits are the ICMS of the items of exits (CFOP
// from 5000), credits that of entries (CFOP below 4000), of the energy and utility bills and
// of the transport documents taken; the processing keeps no adjustment, so those come as 0.
using SP_ERP_CONS_E110_Args = ApuracaoSped_Args;
db::RowSet SP_ERP_CONS_E110(db::Database &db, const SP_ERP_CONS_E110_Args &args);
// The IPI of exits is the debit, that of entries the credit (E520); no balance is carried from
// an earlier period and no other debit or credit is kept.
using PRC_ERP_CONS_E520_Args = IpiSped_Args;
db::RowSet PRC_ERP_CONS_E520(db::Database &db, const PRC_ERP_CONS_E520_Args &args);
// The production orders (K230) and their inputs (K235): the production records of the branch
// and period booked under K230 whose stock moved, one order a product. PTIPO_DATA selects
// nothing.
struct PRC_ERP_CONS_K230_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_PROD_STRING;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO_DATA = 0;
};
db::RowSet PRC_ERP_CONS_K230(db::Database &db, const PRC_ERP_CONS_K230_Args &args);
using PRC_ERP_CONS_K235_Args = ProducaoSped_Args;
db::RowSet PRC_ERP_CONS_K235(db::Database &db, const PRC_ERP_CONS_K235_Args &args);
// The adjustments of the period's transport documents (D195/D197), each with its document's
// ID_D100: the processing keeps none yet, so the columns only. PID_D100 selects nothing.
struct PRC_ERP_CONS_D195_D197_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    std::optional<qint64> PID_D100;
};
db::RowSet PRC_ERP_CONS_D195_D197(db::Database &db, const PRC_ERP_CONS_D195_D197_Args &args);
// The fiscal printers' items per rate (C425), coupons (C460) and coupon items (C470): the
// point of sale records only each day's totals, so the columns only.
db::RowSet PRC_ERP_CONS_C425(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM);
db::RowSet SP_ERP_CONS_C460(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                            const QDate &PDT_FIM);
db::RowSet SP_ERP_CONS_C470(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                            const QDate &PDT_FIM);

// The searches a generation runs through its options: the real routines, which a test replaces
// to give rows no table keeps yet or a search that fails.
struct RotinasSped {
    std::function<db::RowSet(db::Database &, const SP_ERP_CONS_E110_Args &)> E110 =
        &SP_ERP_CONS_E110;
    std::function<db::RowSet(db::Database &, const PRC_ERP_CONS_E520_Args &)> E520 =
        &PRC_ERP_CONS_E520;
    std::function<db::RowSet(db::Database &, const PRC_ERP_CONS_K230_Args &)> K230 =
        &PRC_ERP_CONS_K230;
    std::function<db::RowSet(db::Database &, const PRC_ERP_CONS_K235_Args &)> K235 =
        &PRC_ERP_CONS_K235;
    std::function<db::RowSet(db::Database &, const PRC_ERP_CONS_D195_D197_Args &)> D195_D197 =
        &PRC_ERP_CONS_D195_D197;
    using Periodo =
        std::function<db::RowSet(db::Database &, int, int, const QDate &, const QDate &)>;
    Periodo C425 = &PRC_ERP_CONS_C425;
    Periodo C460 = &SP_ERP_CONS_C460;
    Periodo C470 = &SP_ERP_CONS_C470;
};

// The options of one generation, taken from the window when a button is clicked.
struct TParamGeracao {
    bool GeraCompleto = true;
    int CodFilial = 0;
    QString IndMovBlocoD = QStringLiteral("0");
    QString IndMovimento = QStringLiteral("0");
    int TempoLimite = 0;
    bool ErroGeracao = false;
    QDate DataInicial;
    QDate DataFinal;
    QString MesAnoInventario; // "mm/yyyy"
    int Geracao = 0;          // 0 Todos, 1 Saídas, 2 Entradas, 3 PDV
    int Finalidade = 0;       // 0 Original, 1 Substituição

    int empresa = 0;
    QString usuario;
    QString pastaSaida;
    QString crcContabilista; // key of the chosen accountant (COD_EMP, CRC)
    // The register check list by record code ("0150", "H005", "K010" …).
    QMap<QString, bool> registros;

    bool marcado(const QString &codigo) const { return registros.value(codigo, false); }
    RotinasSped rotinas;
};

// A run ended by a failed search: the message to show (kind "E" unless `informacao`).
class FalhaGeracaoSped : public Error {
public:
    explicit FalhaGeracaoSped(const QString &mensagem, bool informacao = false)
        : Error(mensagem), informacao_(informacao)
    {
    }
    bool informacao() const { return informacao_; }

private:
    bool informacao_;
};

struct ResultadoSped {
    QStringList erros; // the lines of "ERRO.txt"
    int linhas = 0;
};

// One whole generation for the layout; sets ErroGeracao on any refusal or failure. Throws
// FalhaGeracaoSped for a failed search (ErroGeracao set), JobCancelled for a cancel.
ResultadoSped GeraSpedFiscal014(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal013(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
class DestinoSped;
// The run of layout 13 to 18 into the given destination (the pipe writer, or a double).
ResultadoSped GeraSpedFiscal(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl,
                             int versao, DestinoSped &destino);
// The same run for the later layouts, each through its own catalogue.
ResultadoSped GeraSpedFiscal015(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal016(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal017(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal018(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);

// The 0460 lines of one observation row, in file order: code and text of each.
struct Fonte0460 {
    double vlIpi = 0;
    double vlSt = 0;
    double bcSt = 0;
    double vlIcms = 0;
    QString codigo;
    QString texto;
};
QList<QStringList> linhas0460(const Fonte0460 &fonte);

// A phone as record 0005 takes it: the digits of the first number the register lists
// ("(11) 3555-1234 / 3555-9999" gives "1135551234"); the writer refuses what does not fit.
QString telefoneSped(const QString &telefones);

// A participant's state registration as record 0150 takes it: its letters and digits without
// punctuation, or empty when it holds no number ("ISENTO").
QString inscricaoEstadualSped(const QString &ie);

// 0000's whole months: the first day of the start's month and the last of the end's.
QDate inicioArquivoSped(const QDate &inicio);
QDate fimArquivoSped(const QDate &fim);
// "04/2016" for any day of April 2016 (the month of block K searches).
QString mesAnoBlocoK(const QDate &fim);

} // namespace tarvo::taxbooks::efd
