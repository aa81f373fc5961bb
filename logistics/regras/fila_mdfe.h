#pragma once

// The MDF-e queue of a branch's loads: the loads offered and chosen (MDFE_SITUACAO 0 and 1),
// the moves between them, and the numbering that gives each chosen load the next number and
// the series of the branch's counter (NF_CFG_P.MDFE, MDFE_SERIE) and leaves it pending (2) for
// the MDF-e services.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct PRC_ERP_CONSROMAGERARMDFE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PDT_INI; // "yyyy-mm-dd"
    QString PDT_FIM; // "yyyy-mm-dd"
    int PSITUACAO = 0;
};

// The loads of company PCOD_EMP whose MDF-e branch is PCOD_DIV, dated in the period PDT_INI ..
// PDT_FIM (whole days), in situation PSITUACAO (a load's null situation counts as 0), by date
// and number. Columns DATA, ROMID, MODELO, PLACA, ITINERARIO, TOTAL, COD_EMP, MDFE_DIV.
db::RowSet PRC_ERP_CONSROMAGERARMDFE(db::Database &db, const PRC_ERP_CONSROMAGERARMDFE_Args &args);

db::RowSet ConsultaRomaneiosMDFe(db::Database &db, int company, int divisao, const QDate &inicio,
                                 const QDate &fim, int situacao);

// The branch's counter as the window shows it: 0 and empty when the branch has no row.
struct ContadorMDFe {
    int proximo = 0;
    QString serie;
};
ContadorMDFe LeContadorMDFe(db::Database &db, int company, int divisao);

// "Adicionar NF" (0 → 1) and "Retirar NF" (1 → 0) of one load: only a load still in the
// situation the grid showed moves, so a stale grid never pushes back a load that the MDF-e
// services have taken on. True when the load moved.
bool IncluiRomaneioMDFe(db::Database &db, int company, int romid);
bool RetiraRomaneioMDFe(db::Database &db, int company, int romid);

struct RecusaFilaMDFe {
    QString mensagem;
    bool erro = false; // an error box, not an information one
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// The checks before the numbering, on what the window shows: an empty list, no counter, no
// series.
RecusaFilaMDFe VerificaNumeracaoMDFe(int romaneios, const ContadorMDFe &contador);

struct RomaneioFilaMDFe {
    int company = 0;
    int divisao = 0; // MDFE_DIV
    int romid = 0;
};

// Numbers the loads in their order, in one transaction (joined when one is open): the
// branch's counter row is locked, each load still in situation 1 takes the next number, the
// series, situation 2, the user and the server's time; the counter is written back once. A
// load that left situation 1 meanwhile is skipped and takes no number. Returns how many loads
// were numbered; `avancou` is called after each load (the progress bar). Throws tarvo::Error
// with the message of the step that failed; nothing of the run stays written.
int NumeraRomaneiosMDFe(db::Database &db, int company, int divisao, const QString &serie,
                        const QList<RomaneioFilaMDFe> &romaneios, const QString &usuario,
                        const std::function<void(int feitos)> &avancou = {});

} // namespace tarvo::logistics
