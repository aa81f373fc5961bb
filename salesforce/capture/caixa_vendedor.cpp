/*
 * Turns a cash document into items of a collection route and adds the outcome to the run's
 * counters. The file is read and parsed in full before a transaction opens, so a malformed
 * document fails without touching the database. Posting then runs inside a retried block: it locks
 * the handheld's row, looks up the seller, skips receipts found in an earlier capture route and
 * posts the rest. The title list filled in that block reaches the counters only after the commit.
 */
#include "salesforce/capture/caixa_vendedor.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "receivables/integracao_recebimentos.h"
#include "salesforce/capture/nome_arquivo_captura_leitura.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

ReciboCaixaVendedor recibo(const RegistroCaptura &r)
{
    ReciboCaixaVendedor out;
    out.TITULO = r.inteiro("TITULO");
    out.PARCELA = r.inteiro("PARCELA");
    out.TIPO = r.texto("TIPO", 4);
    out.SERIE = r.inteiro("SERIE");
    out.COD_FIL = r.inteiro("COD_FIL");
    out.VALOR_PAGO = r.decimal("VALOR_PAGO");
    out.VALOR_PRC = r.decimal("VALOR_PRC");
    // Either order of day and year reaches the posting, as the handheld's settings wrote it.
    out.DATA_PAGTO = r.data("DATA_PAGTO", true);
    out.COD_FORMA = r.inteiro("COD_FORMA");
    out.TIPO_LIQ = r.inteiro("TIPO_LIQ");
    out.DESCONTO = r.texto("DESCONTO");
    out.JUROS = r.texto("JUROS");
    return out;
}

// The same receipt in a route this capture made: a second workstation posting the same file
// waited on the handheld's row and finds it here.
bool jaPostado(db::Database &db, int empresa, const ReciboCaixaVendedor &r)
{
    // The values must be compared in the form itemDoRomaneio sends them: the amount rounded to two
    // decimals and the series as text. A receipt of 10.004 is sent as 10.00 and must be searched
    // as 10.00 to be found again. The OBSSAI condition leaves out routes carrying another note, so
    // the same receipt in one of those does not count as posted.
    return db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS P JOIN CR_ROMANEIO R"
                     " ON R.COD_EMP = P.COD_EMP AND R.ROMID = P.ROMID"
                     " WHERE P.COD_EMP = ? AND P.COD_FIL = ? AND P.TITULO = ? AND P.TIPO = ?"
                     " AND P.SERIE = ? AND P.PARCELA = ? AND P.DATA_PAGTO = ?"
                     " AND P.VALOR_PAGO = ? AND R.OBSSAI = ?"_s,
                     {empresa, r.COD_FIL, r.TITULO, r.TIPO.trimmed(), QString::number(r.SERIE),
                      r.PARCELA, r.DATA_PAGTO, ArredondaValor(r.VALOR_PAGO, 2),
                      QString::fromLatin1(kObsRomaneioCaixaVendedor)})
               .toInt() > 0;
}

receivables::SP_ERP_INT_ROMANEIO_ITENS_Args itemDoRomaneio(int empresa, int romId,
                                                           const ReciboCaixaVendedor &r)
{
    receivables::SP_ERP_INT_ROMANEIO_ITENS_Args a;
    a.PCOD_EMP = empresa;
    a.PROMID = romId;
    a.PCOD_FIL = r.COD_FIL;
    // The receipt's TITULO travels in PCOD_PED.
    a.PCOD_PED = r.TITULO;
    a.PTIPO_DOCTO = r.TIPO;
    a.PPARCELA = r.PARCELA;
    // The handheld's interest and discount are not taken: the office settles them.
    a.PJUROS = 0;
    a.PDESCONTO = 0;
    a.PVALOR_PAGO = ArredondaValor(r.VALOR_PAGO, 2);
    a.PDATA_PAGTO = r.DATA_PAGTO;
    a.PVR_TITULO = ArredondaValor(r.VALOR_PRC, 2);
    a.PSERIE = QString::number(r.SERIE);
    a.PCOD_FPG = r.COD_FORMA;
    a.PTIPO_LIQ = QString::number(r.TIPO_LIQ);
    return a;
}

} // namespace

QList<ReciboCaixaVendedor> leDocumentoCaixaVendedor(const QByteArray &bytes, const QString &origem,
                                                    qint64 maxBytes)
{
    try {
        const xml::XmlDocument doc =
            CarregaDocumentoCaptura(bytes, u"DataSetCaixaVendedor"_s, maxBytes);
        QList<ReciboCaixaVendedor> out;
        // Elements with another name are passed over without error, so a document may yield an
        // empty list.
        for (const xml::Node &filho : doc.rootNode().childNodes())
            if (filho.nodeName() == u"CaixaVendedor")
                out.append(recibo(RegistroCaptura(filho)));
        return out;
    } catch (const std::exception &e) {
        // Both values go in through one arg call, so a "%2" inside the file name stays plain text.
        throw Error(u"Arquivo de caixa do vendedor %1 com erro. Msg Org: %2"_s.arg(
            origem, errorMessage(e)));
    }
}

int VendedorDoPda(db::Database &db, int empresa, const QString &idPda)
{
    return db.scalar(u"SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                     {empresa, idPda})
        .toInt();
}

void ProcessaCaixaVendedor(db::Database &db, int empresa, const QString &pasta,
                           const QString &arquivo, const QString &idPda,
                           ContadoresCaixaVendedor &contadores)
{
    // The name came from the handheld's service: it becomes a path only once checked.
    ConfereNomeArquivoCaptura(arquivo, TipoArquivoCaptura::CaixaVendedor);
    const QList<ReciboCaixaVendedor> recibos =
        leDocumentoCaixaVendedor(LeArquivoCaptura(pasta, arquivo, kMaxBytesArquivoCaptura),
                                 arquivo);
    // Added outside the retried block, so a repeated attempt cannot count the file twice.
    contadores.QtdTitulosArquivo += int(recibos.size());
    if (recibos.isEmpty())
        return;
    QStringList baixados;
    db::runWithRetries(db, [&] {
        // A failed attempt leaves its titles in the list. Failing after two of three receipts and
        // then succeeding must report three, not five.
        baixados.clear();
        db::Transaction tx(db);
        // The lock has to come before the jaPostado checks; otherwise two workstations could both
        // find nothing and both post.
        db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                     {empresa, idPda});
        const int vendedor = VendedorDoPda(db, empresa, idPda);
        // Zero means no route yet. The first receipt still to be posted opens it and later ones
        // reuse it, so a file already posted in full creates no empty route.
        int romId = 0;
        for (const ReciboCaixaVendedor &r : recibos) {
            if (jaPostado(db, empresa, r))
                continue;
            if (romId == 0)
                romId = receivables::SP_ERP_INT_ROMANEIO_COBRANCA(
                            db, empresa, db::DataHoraServidor(db), vendedor,
                            QString::fromLatin1(kObsRomaneioCaixaVendedor))
                            .PROMID;
            receivables::SP_ERP_INT_ROMANEIO_ITENS(db, itemDoRomaneio(empresa, romId, r));
            baixados << u"\rTítulo baixado \"%1\" com sucesso!"_s.arg(r.TITULO);
        }
        tx.commit();
    });
    // With five receipts read and two already posted, QtdTitulosArquivo grows by five and this by
    // three.
    contadores.QtdTitulosCapturados += int(baixados.size());
    // Each message brings its own leading "\r", so no separator is needed here or between files.
    contadores.MensagemTitulosBaixados += baixados.join(QString());
}

} // namespace tarvo::salesforce
