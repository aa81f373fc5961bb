#pragma once

// The cancellation records of a payables settlement, written by its cancellation in this order
// under one cancellation number (ProximoIdCancelamentoBaixaCP): the title's row, each
// instalment's row with what it carried when paid, and the copies of the batch's instalment and
// payment rows. Each joins the caller's transaction and raises its failures to it.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

// The next ID_CANC_BX: the highest of CP_TITULOS_CANC_BX plus one (1 on an empty table), taken
// under a lock held to the end of the caller's transaction.
int ProximoIdCancelamentoBaixaCP(db::Database &db);

// The cancelled settlement of a title. The user's name is kept whole; a
// justification outside 15 to 80 characters (trimmed) is refused.
struct SP_ERP_INSERE_BAIXA_CP_CANC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_TITULO = 0;
    QString PTITULO_TIPO;
    int PSEQ = 0;
    QString PUSUARIO;
    QString PMOTIVO;
    QString PFLAG;
    int PCOD_FORN = 0;
};
void SP_ERP_INSERE_BAIXA_CP_CANC(db::Database &db, const SP_ERP_INSERE_BAIXA_CP_CANC_Args &args);

// The cancelled settlement of an instalment: its payment values as they stand.
struct SP_ERP_INSERE_BAIXA_PARC_CP_CANC_Args {
    int PCOD_EMP = 0;
    int PCOD_TITULO = 0;
    QString PTITULO_TIPO;
    int PSEQ = 0;
    int PTITULO_PARCELA = 0;
    int PCOD_FORN = 0;
};
void SP_ERP_INSERE_BAIXA_PARC_CP_CANC(db::Database &db,
                                      const SP_ERP_INSERE_BAIXA_PARC_CP_CANC_Args &args);

// Copies of the batch's settled-instalment rows of that flag, and of its payment rows.
void SP_ERP_INSERE_CP_RECEBIMENTO_PARCELAS_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                   int PID_CANC_BX, const QString &PFLAG);
void SP_ERP_INSERE_CP_RECEBIMENTO_PAGTO_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                int PID_CANC_BX);

// The four steps as the cancellation calls them.
void CancelaBaixaTituloCP(db::Database &db, const SP_ERP_INSERE_BAIXA_CP_CANC_Args &args);
void CancelaBaixaParcelaCP(db::Database &db, const SP_ERP_INSERE_BAIXA_PARC_CP_CANC_Args &args);
void CancelaRecebimentoParcelasCP(db::Database &db, int company, int lote, int idCancBx,
                                  const QString &flag);
void CancelaRecebimentoPagtoCP(db::Database &db, int company, int lote, int idCancBx);

} // namespace tarvo::payables
