/*
 * Voids the pending invoices in the ERP: each is checked, reversed if needed, copied to the
 * archive tables and deleted from the live ones. ConsultaPendentesInutilizacao gives the rows, and
 * InutilizaNFsPendentes takes them one by one, asking its questions before a transaction opens.
 * InutilizacaoNota does the work on one invoice and reports trouble by throwing. The loop turns
 * each throw into a line of the result and goes on, so one invoice's failure does not undo
 * another's. The three SP_ERP functions must run in their given order, copies first and deletion
 * last.
 */
#include "nfe/inutilizacao_erp.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/tdm_cancelamento_nfe.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::nfe {

namespace {

// A null column and one of blanks both come out as empty text.
QString texto(const db::RowSet &r, qsizetype linha, const char *coluna)
{
    return r.value(linha, QLatin1String(coluna)).toString().trimmed();
}

// The voided invoice's identification, as the summary lists it.
QString identifica(const QString &nf, const QString &serie, const QString &filial)
{
    return QStringLiteral("NFe ") + nf + QStringLiteral(" Série ") + serie +
           QStringLiteral(" Filial ") + filial;
}

// `abortado` only picks the opening words. With false, number 120, series 1 and branch 2, the text
// starts "Não é possível inutilizar a NFe 120 Série 1 Filial 2," and the reason follows on the
// next line.
QString alerta(bool abortado, const QString &nf, const QString &serie, const QString &filial,
               const QString &motivo)
{
    return (abortado ? QStringLiteral("Abortado processo de Inutilização da NFe ")
                     : QStringLiteral("Não é possível inutilizar a NFe ")) +
           nf + QStringLiteral(" Série ") + serie + QStringLiteral(" Filial ") + filial +
           QStringLiteral(",\r") + motivo + QStringLiteral("\r");
}

// A refusal of one invoice: its transaction rolls back and the run goes on.
struct Recusa {
    // True words the alert as a process broken off, false as an invoice that cannot be voided.
    bool abortado = false;
    QString motivo;
};

// Tells whether any instalment of the invoice's NF title carries a boleto. The query keeps only
// rows with BOLID filled, so a null scalar can only mean that no row was found.
bool temBoletos(db::Database &db, int empresa, const db::RowSet &r, qsizetype i)
{
    return !db.scalar(QStringLiteral("SELECT P.BOLID FROM CR_PARCELAS P INNER JOIN CR_TITULO T ON "
                                     "T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND "
                                     "T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE "
                                     "WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND "
                                     "P.SERIE = ? AND P.TIPO = 'NF' AND P.BOLID IS NOT NULL "
                                     "LIMIT 1"),
                      {empresa, texto(r, i, "COD_DIV").toInt(), texto(r, i, "NF").toInt(),
                       texto(r, i, "SERIE")})
                .isNull();
}

// The columns both tables have, in the archive's order: the archive follows the invoice's
// table even when one of them gains a column first.
QString colunasComuns(db::Database &db, const QString &origem, const QString &destino)
{
    // The condition is never true, so the query brings the column names and no data.
    QSqlQuery a = db.exec(QStringLiteral("SELECT * FROM ") + origem + QStringLiteral(" WHERE 1 = 0"));
    QSet<QString> deOrigem;
    const QSqlRecord ra = a.record();
    for (int c = 0; c < ra.count(); ++c)
        deOrigem.insert(ra.fieldName(c).toUpper());
    a.finish();
    QSqlQuery b = db.exec(QStringLiteral("SELECT * FROM ") + destino + QStringLiteral(" WHERE 1 = 0"));
    const QSqlRecord rb = b.record();
    QStringList comuns;
    // Names are compared in upper case on both sides. If the invoice's table has A, B, C and the
    // archive C, A, D, the result is "C, A": B and D are left out.
    for (int c = 0; c < rb.count(); ++c)
        if (deOrigem.contains(rb.fieldName(c).toUpper()))
            comuns << rb.fieldName(c).toUpper();
    b.finish();
    return comuns.join(QStringLiteral(", "));
}

// Copies the rows of one entry to the archive table and leaves the source rows in place. Delete
// and insert share a transaction, so a failing insert does not cost an earlier copy.
void copia(db::Database &db, const QVariantList &chave, const QString &origem,
           const QString &destino)
{
    db::Transaction tx(db);
    const QString colunas = colunasComuns(db, origem, destino);
    // A repeated run replaces its copy instead of failing on the key.
    db.exec(QStringLiteral("DELETE FROM ") + destino +
                QStringLiteral(" WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
            chave);
    // The same column list serves INSERT and SELECT, so each value lands in the column of its own
    // name even if the two tables order their columns differently.
    db.exec(QStringLiteral("INSERT INTO ") + destino + QStringLiteral(" (") + colunas +
                QStringLiteral(") SELECT ") + colunas + QStringLiteral(" FROM ") + origem +
                QStringLiteral(" WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
            chave);
    tx.commit();
}

// The invoice's dependents keyed by company, branch and entry; NF_SEGREGACAO has no branch.
const char *const kDependentes[] = {
    "NF_LANC_ITEM_LOTE_MED", "NF_LANC_ITEM_ICMS_UF_DEST", "NF_LANC_ITEM_LEIS",
    "NF_LANC_ITEM_DI_ADI",   "NF_LANC_ITEM_DI",           "NF_LANC_ITEM_EXPORTACAO",
    "NF_LANC_ITEM_INF_COM",  "NF_LANC_ITEM",              "NF_PEDIDO",
    "NF_FATURA",             "NF_DEV_TOTAL_PEDNF",        "NF_LANC_CUPOM_REF",
    "NF_LANC_EXPORTACAO",    "NF_LANC_DEVOL_REF",         "NF_LANC_ENDERECO",
};

// One invoice of the pending list. perguntaTransferencia must come before executa, because its
// answer is kept in transferencia_ and goes to the reversal from there. The object keeps
// references to the row set and the data modules, which must outlive it.
class InutilizacaoNota {
public:
    InutilizacaoNota(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, const db::RowSet &r, qsizetype i)
        : nfe_(nfe), dm_(dm), db_(dm.adoconn()), r_(r), i_(i)
    {
        empresa_ = db::currentCompany();
        filial_ = texto(r, i, "COD_DIV").toInt();
        codLanc_ = texto(r, i, "COD_LANC").toInt();
    }

    // Steps 2 to 17 inside the caller's transaction; a refusal throws Recusa, a stopped
    // reversal db::AbortError. The reversal's messages join `mensagens`.
    void executa(QStringList &mensagens)
    {
        // Reads the state again under a row lock. The pending list may be old by now, and the
        // checks below must hold until the deletion, so they use these values and not those of the
        // list.
        QSqlQuery q = db::lockRows(
            db_,
            QStringLiteral("SELECT FLAG, NFE_SITUACAO, NFE_STATUS, NFE_PROTOCOLO_NFE, CFOP, "
                           "COD_CLI FROM NF_LANC WHERE ") +
                invoicing::CondicaoNotaPorChave(db_),
            {empresa_, filial_, codLanc_});
        if (!q.next())
            throw Recusa{false, QStringLiteral("NFe não encontrada!")};
        const QString flag = q.value(0).toString().trimmed();
        const QString situacao = q.value(1).toString().trimmed();
        const QString status = q.value(2).toString().trimmed();
        const QString protocolo = q.value(3).toString().trimmed();
        const QString cfop = q.value(4).toString().trimmed();
        const int codCli = q.value(5).toInt();
        q.finish();
        const QString geracao = QStringLiteral("pois ela deve estar no processo de Geração de "
                                               "NFe\rdo Tarvo para ser inutilizada.");
        // Both checks must pass: situation "0" or "6", and status blank or "3". Situation "6" with
        // a blank status goes on, while "0" with status "5" is refused. A null situation reads as
        // empty text and is refused, whereas a null status is accepted.
        if (situacao != QLatin1String("0") && situacao != QLatin1String("6"))
            throw Recusa{false, geracao};
        if (!status.isEmpty() && status != QLatin1String("3"))
            throw Recusa{false, geracao};
        // Any protocol text at all stops the voiding, whatever the situation and status say.
        if (!protocolo.isEmpty())
            throw Recusa{false, QStringLiteral(" pois está registrada no SEFAZ.")};
        if (fornecedorComParcelaPaga(cfop, codCli))
            throw Recusa{false, QStringLiteral(" pois existe ao menos uma parcela paga de seu "
                                               "título!")};

        // An invoice already cancelled has had its reversal.
        if (flag != QLatin1String("C")) {
            const EstornoNF estorno =
                EstornaNF(nfe_, dm_, nota(cfop, codCli, status),
                          identifica(nf(), serie(), QString::number(filial_)) +
                              QStringLiteral(" estornada para inutilização."));
            // The reason is stored before Abort throws. The list belongs to the run's result, so
            // the text outlives the rollback and reaches the user.
            if (estorno.interrompido()) {
                mensagens << estorno.parada;
                db::Abort();
            }
            mensagens << estorno.avisos << estorno.sucesso;
        }
        // Both copies read the live tables, so they must come before the last call, which deletes
        // those rows. All three run inside the caller's transaction: if the deletion fails, the
        // archive copies are undone as well.
        SP_ERP_INUTILIZA_NFE(db_, empresa_, filial_, codLanc_);
        SP_ERP_INUTILIZA_ITEM_NFE(db_, empresa_, filial_, codLanc_, nf().toInt());
        SP_ERP_APAGA_NFE_INUTILIZADA(db_, empresa_, filial_, codLanc_);
    }

    QString nf() const { return texto(r_, i_, "NF"); }
    QString serie() const { return texto(r_, i_, "SERIE"); }
    QString filial() const { return QString::number(filial_); }

private:
    // Applies only to an operation code whose EST and ESTORNO are both 'S'; for those the
    // invoice's COD_CLI is looked up as the supplier in CP_TITULOS. An unknown code counts as not
    // applying, and the invoice goes on.
    bool fornecedorComParcelaPaga(const QString &cfop, int codCli)
    {
        QSqlQuery c = db_.exec(QStringLiteral("SELECT EST, ESTORNO FROM TCFO WHERE COD_EMP = ? "
                                              "AND COD_FISCAL = ?"),
                               {empresa_, cfop});
        const bool devolucao = c.next() && c.value(0).toString().trimmed() == u"S" &&
                               c.value(1).toString().trimmed() == u"S";
        c.finish();
        if (!devolucao)
            return false;
        return !db_.scalar(QStringLiteral("SELECT TITULO FROM CP_TITULOS WHERE COD_EMP = ? AND "
                                          "COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = 'NF' "
                                          "AND COD_DIV = ? AND SITUACAO = 'F' LIMIT 1"),
                           {empresa_, codCli, nf().toInt(), filial_})
                    .isNull();
    }

    // Gathers what the reversal needs. The fiscal code, client and status are parameters because
    // the two callers take them from different places: the list row for the question, the locked
    // row for the reversal. The access key and the justification come from the list in both cases.
    NotaCancelamentoNF nota(const QString &cfop, int codCli, const QString &status) const
    {
        NotaCancelamentoNF n;
        n.filial = filial();
        n.nf = nf();
        n.serie = serie();
        n.cfop = cfop;
        n.codCli = QString::number(codCli);
        n.codLanc = QString::number(codLanc_);
        n.nfeStatus = status;
        n.chave = texto(r_, i_, "NFE_CHAVEACESSO");
        // The boletos keep its first 40 characters.
        n.justificativa = texto(r_, i_, "INUT_JUSTIFICATIVA");
        n.estornaTransferencia = transferencia_;
        return n;
    }

public:
    // The transfer question, asked before this invoice's transaction: false when declined.
    bool perguntaTransferencia()
    {
        // The row is not locked yet, so the listed values have to do here. Asking inside the
        // transaction would hold the locks for as long as the user takes to answer.
        NotaCancelamentoNF n = nota(texto(r_, i_, "CFOP"), texto(r_, i_, "COD_CLI").toInt(),
                                    texto(r_, i_, "NFE_STATUS"));
        const bool aceita = PerguntaEstornoTransferencia(dm_, n);
        // Kept for nota(), which passes it on when executa builds the reversal's data.
        transferencia_ = n.estornaTransferencia;
        return aceita;
    }

private:
    // Empty until perguntaTransferencia has stored what the question left in the note.
    std::optional<bool> transferencia_;

    TdmNFe &nfe_;
    TUdm_CancelamentoNFe &dm_;
    db::Database &db_;
    const db::RowSet &r_;
    qsizetype i_;
    int empresa_ = 0;
    int filial_ = 0;
    int codLanc_ = 0;
};

} // namespace

// Joins each confirmed range to the invoices whose number falls inside it, both ends included, for
// the same company, branch and series. A range of 10 to 12 with invoices 10 and 12 on file gives
// two rows; number 11 gives none. SELEC starts as 'N' on each row.
db::RowSet ConsultaPendentesInutilizacao(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT 'N' AS SELEC, L.COD_EMP, L.COD_DIV, L.COD_LANC, L.DATA, L.NF, L.SERIE, "
            "L.FLAG, L.COD_CLI, L.DT_EMISSAO, L.DT_SAIDA, L.CFOP, L.VR_PRODUTOS, L.VR_NF, "
            "L.NFE_CHAVEACESSO, L.NFE_SITUACAO, L.NFE_STATUS, I.INUT_COD_USUARIO, "
            "I.INUT_NOME_USUARIO, I.INUT_DTHR_PROTOCOLO, I.INUT_JUSTIFICATIVA, I.INUT_SERIE, "
            "I.INUT_NUM_INICIAL, I.INUT_NUM_FINAL FROM NF_LANC L INNER JOIN "
            "NF_INUTILIZACAO_DADOS I ON I.INUT_COD_EMP = L.COD_EMP AND I.INUT_COD_DIV = "
            "L.COD_DIV AND I.INUT_SERIE = TRIM(L.SERIE) AND L.NF BETWEEN I.INUT_INICIO AND "
            "I.INUT_FIM WHERE L.COD_EMP = ? AND I.INUT_SITUACAO = 'C' ORDER BY L.COD_DIV, "
            "L.SERIE, L.NF, L.COD_LANC"),
        {empresa});
    return db::RowSet::fromQuery(q);
}

// Joins successes, alerts and errors in that order. A group without text leaves out its heading
// too, so a run over no invoices gives an empty summary. The lines in `mensagens` are not part of
// it.
QString ResultadoInutilizacaoERP::resumo() const
{
    QString t;
    if (!inutilizadas.isEmpty())
        t += QStringLiteral("Inutilizada(s) com sucesso: \r") + inutilizadas;
    if (!alertas.isEmpty())
        t += QStringLiteral("Alerta(s) durante inutilização: \r") + alertas;
    if (!erros.isEmpty())
        t += QStringLiteral("Erro(s) durante inutilização: \r") + erros;
    return t;
}

ResultadoInutilizacaoERP InutilizaNFsPendentes(TdmNFe &nfe, TUdm_CancelamentoNFe &dm,
                                               const db::RowSet &pendentes,
                                               const ConfirmaInutilizacaoERP &confirma)
{
    db::Database &db = dm.adoconn();
    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // The menu's right is not the only guard.
    app::exigeDireitoRotina(db, empresa, usuario.userCode, QStringLiteral("Nota Fiscal"),
                            QStringLiteral("Inutilizar NFe"), app::Direito::Incluir);

    // The boleto questions, all before the first transaction.
    QSet<qsizetype> semBoleto;
    // `confirma` is called only for an invoice that has boletos; the others pass without a
    // question.
    for (qsizetype i = 0; i < pendentes.size(); ++i)
        if (temBoletos(db, empresa, pendentes, i) &&
            !confirma(QStringLiteral("Nota fiscal ") + texto(pendentes, i, "NF") +
                      QStringLiteral(" possui boleto(s) emitido(s).\rDeseja cancelar o(s) "
                                     "boleto(s) e continuar o processo? ")))
            semBoleto.insert(i);

    ResultadoInutilizacaoERP r;
    for (qsizetype i = 0; i < pendentes.size(); ++i) {
        InutilizacaoNota nota(nfe, dm, pendentes, i);
        // Cleared for each invoice, so after the run it tells the outcome of the last one. The
        // texts, in contrast, grow over the whole run.
        r.recusa = 0;
        if (semBoleto.contains(i)) {
            r.recusa = 1;
            r.alertas += alerta(true, nota.nf(), nota.serie(), nota.filial(),
                                QStringLiteral("NFe possui boleto emitido!"));
            continue;
        }
        // Has a try of its own because no transaction is open at this point: a failing question is
        // noted under the errors and the next invoice follows.
        try {
            if (!nota.perguntaTransferencia()) {
                r.recusa = 1;
                r.alertas += alerta(true, nota.nf(), nota.serie(), nota.filial(),
                                    QStringLiteral(" por problemas no processo de "
                                                   "transferência!"));
                continue;
            }
        } catch (const std::exception &e) {
            r.recusa = 1;
            r.erros += identifica(nota.nf(), nota.serie(), nota.filial()) +
                       QStringLiteral(" Msg.Orig.: ") + errorMessage(e) + QStringLiteral("\r");
            continue;
        }
        // A box a callee of the reversal shows itself (the transfer entry's reversal) waits
        // until this invoice's transaction has ended.
        MensagensAdiadas adiadas;
        try {
            // Lives inside the try, so when a handler runs the invoice's changes are already
            // rolled back and its locks released.
            db::Transaction tx(db);
            nota.executa(r.mensagens);
            tx.commit();
            // Written after the commit, so an invoice whose commit fails appears among the errors
            // and not among the voided ones.
            r.inutilizadas += identifica(nota.nf(), nota.serie(), nota.filial()) +
                              QStringLiteral("\r");
        } catch (const Recusa &recusa) {
            // Recusa is a plain struct and no std::exception, so without this handler it would
            // leave the loop and end the run.
            r.recusa = 1;
            r.alertas += alerta(recusa.abortado, nota.nf(), nota.serie(), nota.filial(),
                                recusa.motivo);
        } catch (const db::AbortError &) {
            // Adds only the general alert; the reversal's own reason is already in `mensagens`.
            r.recusa = 1;
            r.alertas += alerta(true, nota.nf(), nota.serie(), nota.filial(),
                                QStringLiteral("pois o estorno foi interrompido."));
        } catch (const std::exception &e) {
            r.recusa = 1;
            r.erros += identifica(nota.nf(), nota.serie(), nota.filial()) +
                       QStringLiteral(" Msg.Orig.: ") + errorMessage(e) + QStringLiteral("\r");
        }
    }
    return r;
}

// Archives the invoice's header row. It has to run while the row still exists, that is before
// SP_ERP_APAGA_NFE_INUTILIZADA.
void SP_ERP_INUTILIZA_NFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC)
{
    copia(db, {PCOD_EMP, PCOD_DIV, PCOD_LANC}, QStringLiteral("NF_LANC"),
          QStringLiteral("NF_LANC_INU"));
}

// Archives all items of the entry, under the same condition as the header: the live rows must
// still be there.
void SP_ERP_INUTILIZA_ITEM_NFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                               int PNF)
{
    Q_UNUSED(PNF); // the entry names the items
    copia(db, {PCOD_EMP, PCOD_DIV, PCOD_LANC}, QStringLiteral("NF_LANC_ITEM"),
          QStringLiteral("NF_LANC_ITEM_INU"));
}

// Deletes the invoice and its dependents in one transaction, so a failure part way leaves none of
// them half removed. It does not check that the archive copies exist; the caller has to make them
// first.
void SP_ERP_APAGA_NFE_INUTILIZADA(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC)
{
    db::Transaction tx(db);
    const QVariantList k{PCOD_EMP, PCOD_DIV, PCOD_LANC};
    // The array's order counts: the tables with details of an item come before NF_LANC_ITEM, and
    // the invoice's own row is deleted last, after everything that refers to its key.
    for (const char *tabela : kDependentes)
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) +
                    QStringLiteral(" WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
                k);
    db.exec(QStringLiteral("DELETE FROM NF_SEGREGACAO WHERE COD_EMP = ? AND COD_LANC = ?"),
            {k[0], k[2]});
    // The key values go in the order company, branch, entry, as in the other uses of this
    // condition.
    db.exec(QStringLiteral("DELETE FROM NF_LANC WHERE ") + invoicing::CondicaoNotaPorChave(db), k);
    tx.commit();
}

} // namespace tarvo::nfe
