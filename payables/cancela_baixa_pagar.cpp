/*
 * Archives a payables settlement that is being cancelled, by inserting a title row and copying the
 * instalment, batch and payment rows into parallel CANC_BX tables. The caller first takes a number
 * from ProximoIdCancelamentoBaixaCP and passes it to each step, so the archived rows of one
 * cancellation share ID_CANC_BX. Nothing here alters or deletes the live rows, so the copies must
 * be taken while those rows still carry the payment. Failures surface as exceptions before the
 * commit is reached.
 */
#include "payables/cancela_baixa_pagar.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;

// The number advances only once a title row carrying it is inserted, so the caller should hold one
// transaction from this call through SP_ERP_INSERE_BAIXA_CP_CANC. With 41 as the highest stored
// number this returns 42.
int ProximoIdCancelamentoBaixaCP(db::Database &db)
{
    db::Transaction tx(db);
    // The lock has to come before the MAX is read; taken afterwards, two workstations could both
    // read 41 and both use 42.
    db::lockCounter(db, u"CP_TITULOS_CANC_BX"_s);
    const int id =
        db.scalar(u"SELECT COALESCE(MAX(ID_CANC_BX), 0) + 1 FROM CP_TITULOS_CANC_BX"_s).toInt();
    tx.commit();
    return id;
}

void SP_ERP_INSERE_BAIXA_CP_CANC(db::Database &db, const SP_ERP_INSERE_BAIXA_CP_CANC_Args &a)
{
    const QString motivo = a.PMOTIVO.trimmed();
    // Counted on the trimmed text, which is also what gets stored, so padding with blanks cannot
    // reach 15. Lengths 15 and 80 pass, 14 and 81 are refused, and nothing has been written yet.
    if (motivo.size() < 15 || motivo.size() > 80)
        throw Error(u"Justificativa do cancelamento deve ter de 15 a 80 caracteres."_s);
    db::Transaction tx(db);
    db.write(u"INSERT INTO CP_TITULOS_CANC_BX (ID_CANC_BX, COD_EMP, COD_DIV, COD_TITULO, TIPO,"
             " COD_FORN, FLAG, USUARIO, MOTIVO, DT_CANC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {a.PSEQ, a.PCOD_EMP, a.PCOD_DIV, a.PCOD_TITULO, a.PTITULO_TIPO.trimmed(),
              a.PCOD_FORN, a.PFLAG.trimmed(), a.PUSUARIO.trimmed(), motivo,
              db.serverDateTime()});
    tx.commit();
}

void SP_ERP_INSERE_BAIXA_PARC_CP_CANC(db::Database &db,
                                      const SP_ERP_INSERE_BAIXA_PARC_CP_CANC_Args &a)
{
    db::Transaction tx(db);
    // The cancellation number is the first value because its placeholder stands in the select
    // list, ahead of those of the WHERE.
    const int copiadas = db.write(
        u"INSERT INTO CP_PARCELAS_CANC_BX (ID_CANC_BX, COD_EMP, COD_TITULO, TIPO, PARCELA,"
        " COD_FORN, DT_PAGTO, VR_PAGO, JUROS, DESCONTOS, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP)"
        " SELECT ?, COD_EMPR, COD_TITULO, TIPO, PARCELA, COD_FORN, DT_PAGTO, VR_PAGO, JUROS,"
        " DESCONTOS, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP FROM CP_PARCELAS WHERE COD_EMPR = ? AND"
        " COD_TITULO = ? AND TIPO = ? AND PARCELA = ? AND COD_FORN = ?"_s,
        {a.PSEQ, a.PCOD_EMP, a.PCOD_TITULO, a.PTITULO_TIPO.trimmed(), a.PTITULO_PARCELA,
         a.PCOD_FORN});
    // No row copied means the key matched no instalment, and raising here stops the cancellation
    // from going on without its record.
    if (copiadas == 0)
        throw Error(u"Parcela %1 do título %2 não encontrada."_s.arg(a.PTITULO_PARCELA)
                        .arg(a.PCOD_TITULO));
    tx.commit();
}

void SP_ERP_INSERE_CP_RECEBIMENTO_PARCELAS_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                   int PID_CANC_BX, const QString &PFLAG)
{
    db::Transaction tx(db);
    // Copies however many rows the batch has under this flag; none at all is not an error, unlike
    // the single instalment above.
    db.write(u"INSERT INTO CP_RECEBIMENTO_PARCELAS_CANC_BX (ID_CANC_BX, COD_EMP, COD_FIL, TITULO,"
             " TIPO, PARCELA, COD_FORN, LOTE, FLAG, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP,"
             " PARC_TRANSP) SELECT ?, COD_EMP, COD_FIL, TITULO, TIPO, PARCELA, COD_FORN, LOTE,"
             " FLAG, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP, PARC_TRANSP FROM"
             " CP_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
             " LOTE = ? AND FLAG = ?"_s,
             {PID_CANC_BX, PCOD_EMP, PLOTE, PFLAG.trimmed()});
    tx.commit();
}

void SP_ERP_INSERE_CP_RECEBIMENTO_PAGTO_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                int PID_CANC_BX)
{
    db::Transaction tx(db);
    db.write(u"INSERT INTO CP_RECEBIMENTO_PAGTO_CANC_BX (ID_CANC_BX, COD_EMP, LOTE, SEQ, COD_FPG,"
             " VALOR_PAGO, DATA_PAGTO, DATA_MOVTO, USUARIO, CMC7, INT_CX, SEQ_LANCTO_CXABCO,"
             " COD_BAIXA) SELECT ?, COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO,"
             " DATA_MOVTO, USUARIO, CMC7, INT_CX, SEQ_LANCTO_CXABCO, COD_BAIXA"
             " FROM CP_RECEBIMENTO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"_s,
             {PID_CANC_BX, PCOD_EMP, PLOTE});
    tx.commit();
}

void CancelaBaixaTituloCP(db::Database &db, const SP_ERP_INSERE_BAIXA_CP_CANC_Args &args)
{
    SP_ERP_INSERE_BAIXA_CP_CANC(db, args);
}

void CancelaBaixaParcelaCP(db::Database &db, const SP_ERP_INSERE_BAIXA_PARC_CP_CANC_Args &args)
{
    SP_ERP_INSERE_BAIXA_PARC_CP_CANC(db, args);
}

// Batch and cancellation number are both plain int, so swapping them in a call would still compile
// and copy another batch.
void CancelaRecebimentoParcelasCP(db::Database &db, int company, int lote, int idCancBx,
                                  const QString &flag)
{
    SP_ERP_INSERE_CP_RECEBIMENTO_PARCELAS_CANC_BX(db, company, lote, idCancBx, flag);
}

void CancelaRecebimentoPagtoCP(db::Database &db, int company, int lote, int idCancBx)
{
    SP_ERP_INSERE_CP_RECEBIMENTO_PAGTO_CANC_BX(db, company, lote, idCancBx);
}

} // namespace tarvo::payables
