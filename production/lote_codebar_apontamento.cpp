/*
 * Makes the receiving lot of one production record, or hands back the one it already has.
 * GeraLoteCodeBarApontamento locks the record row, takes the branch from it, looks for a live lot,
 * and with none found reads the supplier and calls the generating routine, all in one transaction
 * that may be run again. The step reached is kept in an Etapa outside that transaction, so a
 * failure becomes a message naming the step and not an exception for the caller.
 */
#include "production/lote_codebar_apontamento.h"

#include "barcode/lote_recebimento.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::production {

// COALESCE counts a lot with no SITUACAO as live: NULL <> 'C' is not true in SQL, so without it
// such a lot would be missed and a second one made. The order puts the lowest COD_LOTE first when
// several qualify.
QString LoteCodeBarDoApontamento(db::Database &db, int empresa, int filial, int codApont)
{
    return db
        .scalar(u"SELECT LOT.COD_LOTE FROM LG_CODEBAR_RECEBIMENTO REC INNER JOIN LG_CODEBAR_LOTE"
                " LOT ON (REC.COD_EMP = LOT.COD_EMP AND REC.COD_DIV = LOT.COD_DIV AND"
                " REC.COD_LOTE = LOT.COD_LOTE) WHERE REC.COD_EMP = ? AND REC.COD_DIV = ? AND"
                " REC.NF = ? AND COALESCE(LOT.SITUACAO, 'A') <> 'C' AND LOT.ORIG_LOTE = 1"
                " ORDER BY LOT.COD_LOTE"_s,
                {empresa, filial, codApont})
        .toString();
}

QString AvisoLoteCodeBarExistente(const QString &lote)
{
    return u"Lote ZodeZev já gerado para o apontamento selecionado!\nNº do lote: "_s + lote;
}

namespace {

// The branch plays no part in the choice: the row with the lowest COD_DIV is read. A company with
// no parameter row gives 0, which goes on to the generating routine as it is.
int fornecedorCodeBar(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_FORN FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? ORDER BY"
                          " COD_DIV"_s,
                          {empresa});
    return q.next() ? q.value(0).toInt() : 0;
}

enum class Etapa { Validacao, Parametros, Geracao };

QString textoDaFalha(Etapa etapa, const QString &texto)
{
    switch (etapa) {
    case Etapa::Validacao:
        return u"Erro ao realizar validação de lote! Msg.Original: "_s + texto;
    case Etapa::Parametros:
        return u"Erro ao realizar pesquisa dos parâmetros ZodeZev! Msg.Original: "_s + texto;
    case Etapa::Geracao:
        break;
    }
    return u"Erro ao gerar o lote ZodeZev! Msg.Original: "_s + texto;
}

} // namespace

ResultadoLoteCodeBarApontamento GeraLoteCodeBarApontamento(db::Database &db, int empresa,
                                                           int codApont, const QString &usuarioNome)
{
    ResultadoLoteCodeBarApontamento r;
    Etapa etapa = Etapa::Validacao;
    try {
        db::runWithRetries(db, [&] {
            // A retry runs this whole block again, so the result and the step left by the failed
            // attempt are reset first.
            r = {};
            etapa = Etapa::Validacao;
            db::Transaction tx(db);
            // The lock comes before the search for a lot: a second workstation waits here and then
            // finds the lot the first one committed.
            QSqlQuery q = db::lockRows(db, u"SELECT COD_DIV FROM PCP_APONTAMENTO_PRODUCAO WHERE"
                                           " COD_EMP = ? AND COD_APONT = ?"_s,
                                       {empresa, codApont});
            if (!q.next())
                throw Error(u"Apontamento %1 não encontrado."_s.arg(codApont));
            const int filial = q.value(0).toInt();
            if (QString ja = LoteCodeBarDoApontamento(db, empresa, filial, codApont); !ja.isEmpty()) {
                r.lote = ja;
                r.jaExistia = true;
                return;
            }
            etapa = Etapa::Parametros;
            const int fornecedor = fornecedorCodeBar(db, empresa);
            etapa = Etapa::Geracao;
            r.lote = barcode::PRC_ERP_GERA_CODEBAR(db, {.PCOD_EMP = empresa,
                                                        .PCOD_DIV = filial,
                                                        .PUSUARIO_CAD = usuarioNome,
                                                        .PCOD_AP = codApont,
                                                        .PCOD_FORN = fornecedor})
                         .PCOD_LOTE;
            tx.commit();
        });
    } catch (const std::exception &e) {
        return {{}, false, textoDaFalha(etapa, errorMessage(e)), true};
    }
    if (r.jaExistia)
        r.mensagem = AvisoLoteCodeBarExistente(r.lote);
    else if (r.lote == u"0"_s) {
        // The routine answers "0" when it made no lot; the number is cleared so that callers don't
        // take it for a real one.
        r.lote.clear();
        r.mensagem = u"Não foi possível gerar o Lote ZodeZev! Tente novamente e, se o problema"
                     " persistir, entre em contato com o suporte técnico informando esta"
                     " mensagem!"_s;
        r.erro = true;
    } else
        r.mensagem = u"Lote ZodeZev gerado com sucesso!\nNº do lote: "_s + r.lote;
    return r;
}

} // namespace tarvo::production
