/*
 * Issues the invoice of a branch transfer and undoes it again. Issuing checks the order and its
 * tax lines, creates the invoice, then numbers it and copies the number to the order. Undoing
 * either cancels the documents of a whole transfer or reverses the destination's entry of one
 * invoice, with its titles and stock. The work runs in nested savepoints through `protegido`, so a
 * failure at a late step also removes the earlier ones. Steps report failure by throwing a Falha
 * or returning false with a text, and dialogs are shown after the protected work has ended.
 */
#include "sales/nf_transferencia_filiais.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "invoicing/invoice_from_order.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/numeracao_nf.h"
#include "sales/transferencia_filiais.h"
#include "stock/branch_transfer_entry.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <vector>

namespace tarvo::sales {

namespace {

// A failed step, its text complete.
struct Falha {
    // Not derived from std::exception, so handlers for that type let it pass and its finished text
    // is not wrapped a second time.
    QString texto;
};

// The step texts hold accented letters, hence the UTF-8 decoding before the original message is
// appended.
QString comOriginal(const char *texto, const std::exception &e)
{
    return QString::fromUtf8(texto) + db::originalMessage(e);
}

// Runs `step`; any error becomes a Falha with `texto` followed by the original message.
template <class Step> auto passo(const char *texto, Step &&step)
{
    try {
        // Hands back whatever the step returns, or nothing for a void step, so a step can report
        // "not found" by value and keep exceptions for real errors.
        return step();
    } catch (const Falha &) {
        // An inner step has already composed its text; adding this step's text would bury it.
        throw;
    } catch (const std::exception &e) {
        throw Falha{comOriginal(texto, e)};
    }
}

// Runs `body` under a savepoint of the caller's transaction (or of one of its own): true when
// it completed and was kept; false when it raised a Falha (its text in `mensagem`) or returned
// false, and then nothing of it stays.
template <class Body> bool protegido(db::Database &db, QString &mensagem, Body &&body)
{
    try {
        // Both are opened before the body runs. Nested calls therefore each get their own
        // savepoint, and an inner failure can be undone without ending the outer work.
        db::Transaction tx(db);
        db::Savepoint savepoint(db);
        bool ok = false;
        try {
            ok = body();
        } catch (const Falha &f) {
            mensagem = f.texto;
        } catch (const std::exception &e) {
            // Covers errors raised outside a `passo`, which carry no step text of their own.
            mensagem = errorMessage(e);
        }
        // A body that returns false is expected to have set `mensagem` itself; it is not filled in
        // here. The rollback comes before the return so that a caller with its own transaction
        // does not keep half of the work.
        if (!ok) {
            savepoint.rollback();
            return false;
        }
        savepoint.release();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Reached when opening, rolling back, releasing or committing fails. A reason recorded
        // earlier is kept, since it tells more than the later error. `mensagem` is not cleared on
        // entry, so a caller reusing a string must empty it first.
        if (mensagem.isEmpty())
            mensagem = errorMessage(e);
        return false;
    }
}

// The seven values that identify the destination's entry of a transfer invoice.
struct ChaveEntrada {
    // The functions below fill this struct by position, so reordering the fields would silently
    // swap values of the same type.
    int empresa = 0;
    int filial = 0;
    int nf = 0;
    QString serie;
    QString especie;
    // Filled with the `cliente` argument of the functions below and matched against COD_FORN.
    int fornecedor = 0;
    // Takes the `codLanc` argument of the functions below, matched against COD_LANC_ORIG; it is
    // not the entry's own LANC.
    int codLancOrig = 0;

    // The order must follow the placeholders of kFiltroEntrada, which differs from the field
    // order: the supplier comes before the document number, and the species before the series.
    QVariantList valores() const
    {
        // The filter trims its two text columns, so the values are trimmed too; padding on either
        // side would otherwise hide the entry.
        return {empresa, filial, fornecedor, nf, especie.trimmed(), serie.trimmed(), codLancOrig};
    }
    // The same key in the form the delete routines take. It must go on naming the same rows as
    // `valores`, because the counts made with that one decide whether these routines run.
    stock::SP_ERP_DELETA_CE_MOVIM_Args argumentos() const
    {
        return {.PCOD_EMP = empresa,
                .PCOD_DIV = filial,
                .PDOC = nf,
                .PSERIE = serie.trimmed(),
                .PESPECIE = especie.trimmed(),
                .PCOD_FORN = fornecedor,
                .PCOD_LANC_ORIG = codLancOrig};
    }
};

// Shared by the counts on CE_MOVIM and CE_MOVIM_NPROC and by the read of the entries, so both
// tables need all of these columns.
const char *const kFiltroEntrada = " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_FORN = ? AND DOC = ?"
                                   " AND TRIM(ESPECIE) = ? AND TRIM(SERIE) = ?"
                                   " AND COD_LANC_ORIG = ?";

// The table name goes straight into the SQL text, so it has to be a constant from the code and not
// input. The callers pass two literals.
int contaEntradas(db::Database &db, const char *tabela, const ChaveEntrada &chave)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela) +
                    QString::fromLatin1(kFiltroEntrada),
                chave.valores())
        .toInt();
}

// The payable title of a supplier entry, with its instalments.
void excluiTituloPagar(db::Database &db, int empresa, int fornecedor, int lanc, const QString &tipo,
                       int filial, const QString &flag)
{
    const QVariantList titulo{empresa, fornecedor, lanc, tipo, filial, flag};
    const bool existe =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CP_TITULOS WHERE COD_EMP = ?"
                                 " AND COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = ?"
                                 " AND COD_DIV = ? AND FLAG = ?"),
                  titulo)
            .toInt() > 0;
    // An entry without a matching title is a normal case and not an error.
    if (!existe)
        return;
    // Instalments go before their title, the order a foreign key between them would need. The two
    // tables name the same key differently: COD_EMPR, COD_TITULO and TIPO here, COD_EMP, TITULO
    // and TIPO_TITULO in CP_TITULOS.
    db.exec(QStringLiteral("DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ?"
                           " AND COD_TITULO = ? AND TIPO = ?"),
            {empresa, fornecedor, lanc, tipo});
    db.exec(QStringLiteral("DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ?"
                           " AND TITULO = ? AND TIPO_TITULO = ?"),
            {empresa, fornecedor, lanc, tipo});
}

// The receivable titles and the orders the save of a customer entry wrote.
void excluiTitulosPedidosCliente(db::Database &db, int empresa, int cliente, int lanc,
                                 const QString &tipo)
{
    struct Titulo {
        // Kept as QVariant so that the deletes bind the key exactly as it was read, without
        // trimming or conversion.
        QVariant filial, titulo, tipo, serie;
    };
    // The list is read in full and its query closed by the inner block before the deletes start
    // changing the same table.
    std::vector<Titulo> titulos;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, TITULO, TIPO, SERIE FROM CR_TITULO"
                                             " WHERE COD_EMP = ? AND COD_CLI = ? AND TIPO = ?"
                                             " AND LANC_MOVIM_ENTRADA = ?"),
                              {empresa, cliente, tipo, lanc});
        while (q.next())
            titulos.push_back({q.value(0), q.value(1), q.value(2), q.value(3)});
    }
    // One entry may have several titles. Each is removed by its full key, instalments first.
    for (const Titulo &t : titulos) {
        const QVariantList chave{empresa, t.filial, t.titulo, t.tipo, t.serie};
        db.exec(QStringLiteral("DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ?"
                               " AND TITULO = ? AND TIPO = ? AND SERIE = ?"),
                chave);
        db.exec(QStringLiteral("DELETE FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ?"
                               " AND TITULO = ? AND TIPO = ? AND SERIE = ?"),
                chave);
    }
    // Orders are found by the same entry number in LANC_MOVIM_ENTRADA, but without the document
    // type that narrows the titles.
    std::vector<int> pedidos;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ?"
                                             " AND COD_CLI = ? AND LANC_MOVIM_ENTRADA = ?"),
                              {empresa, cliente, lanc});
        while (q.next())
            pedidos.push_back(q.value(0).toInt());
    }
    // Items go before the order they belong to. From here the order number alone identifies it
    // within the company.
    for (int pedido : pedidos) {
        db.exec(QStringLiteral("DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
                {empresa, pedido});
        db.exec(QStringLiteral("DELETE FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
                {empresa, pedido});
    }
}

} // namespace

// Reads one order into the row that the invoicing step uses. If the order is not found, `linha`
// keeps what it held and `mensagem` gives the reason.
bool CarregaPedidoTransferenciaParaNF(db::Database &db, int empresa, int filialNF, int pedido,
                                      PedidoTransferenciaNF &linha, QString &mensagem,
                                      int tratamento)
{
    return protegido(db, mensagem, [&] {
        // The customer is an inner join: an order whose customer is not registered counts as not
        // found. The city is optional and leaves Cidade and Estado empty when missing.
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, P.DATA, P.VR_PEDIDO,"
                           " P.COD_EMP, P.COD_DIV, P.COD_PAGTO, CI.DESCRICAO, CI.UF,"
                           " P.TIPO_MOVTO, P.PERC_DESC_TOTAL, P.COD_VEND, P.FLAG"
                           " FROM PV_PEDIDO P"
                           " JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                           " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP"
                           " AND CI.COD_CID = C.CIDADE"
                           " WHERE P.COD_EMP = ? AND P.COD_PED = ?"),
            {empresa, pedido});
        if (!q.next()) {
            mensagem = QStringLiteral(
                "Não foi possível encontrar o pedido de venda para a geração da NFe!");
            return false;
        }
        // Starts from defaults so that nothing from an earlier use of the caller's row survives.
        linha = PedidoTransferenciaNF{};
        linha.Cod_Ped = q.value(0).toInt();
        linha.Cod_Cli = q.value(1).toInt();
        linha.Nome_Fantasia = q.value(2).toString().trimmed();
        linha.Data = db::toDate(q.value(3));
        linha.Vlr_Pedido = q.value(4).toDouble();
        linha.Cod_Emp = q.value(5).toInt();
        // Two branches are kept apart: Filial is the one that issues the invoice, given by the
        // caller, and FilialPedido is the COD_DIV stored on the order.
        linha.Filial = filialNF;
        linha.FilialPedido = q.value(6).toInt();
        linha.COD_PAGTO = q.value(7).toInt();
        linha.Cidade = q.value(8).toString().trimmed();
        linha.Estado = q.value(9).toString().trimmed();
        linha.TipoInt = 0;
        linha.Tipo_Movto = q.value(10).toInt();
        linha.Cod_Trat_Fisc = tratamento;
        linha.Desconto = QStringLiteral("N");
        linha.SEQ = 1;
        linha.PERC_DESC_TOTAL = q.value(11).toDouble();
        linha.COD_VEND = q.value(12).toInt();
        // Carries the order's FLAG. GeraNFePedidoTransferencia does not copy it to the invoice but
        // sets "N" there.
        linha.ATEND_INTERNO = q.value(13).toString().trimmed();
        return true;
    });
}

// Takes the next number of the issuing branch, writes it on the invoice and then on the order. The
// three steps share one savepoint, so a failure in a later one also undoes the advance of the
// counter.
bool NumeraNFTransferencia(db::Database &db, int empresa, int filialNF, int filialOrigem,
                           int pedido, int codLanc, QString &mensagem, int &numeroNF)
{
    numeroNF = 0;
    return protegido(db, mensagem, [&] {
        // Used for two steps, the counter and the order; the update of the invoice between them
        // has a text of its own.
        const char *const erroParametro =
            "ERRO ao atualizar tabela de parâmetro da Nota Fiscal!\rMsg.Original: ";
        // The branch's counter is locked until this transaction ends: a second workstation
        // waits and then counts on from the number taken here.
        int numero = 0;
        QString serie;
        passo(erroParametro, [&] {
            // The invoice's row before the counter, as the release holds them.
            db::lockRows(db,
                         QStringLiteral("SELECT NF FROM NF_LANC WHERE ") +
                             invoicing::CondicaoNotaPorChave(db),
                         {empresa, filialNF, codLanc})
                .finish();
            invoicing::NumeroNFReservado reserva =
                invoicing::ReservaNumeroNF(db, empresa, filialNF);
            // The counter is written inside the same step that reserved the number, while its lock
            // is held.
            invoicing::GravaNumeroNF(db, reserva);
            // Number and series come from one reservation and leave the step together, so the
            // invoice and the order receive the same pair.
            numero = reserva.numero;
            serie = reserva.serie;
        });

        passo("ERRO ao atualizar numeração da Nota Fiscal!\rMsg.Original: ", [&] {
            // The issuing branch's wall clock, whatever zone this machine runs in.
            const QDateTime agora = db::DataHoraFiscal(db, empresa, filialNF);
            // DT_HR_EMISSAO keeps the moment, DT_EMISSAO and DT_SAIDA just the day: an issue at
            // 14:35 gives 00:00 of that date. Both derive from one clock reading, so they cannot
            // fall on different days around midnight.
            const QDateTime hoje(agora.date(), QTime(0, 0));
            // The last three values belong to the key condition and must stay in the order
            // company, branch, COD_LANC, after those of the SET list.
            const QSqlQuery u = db.exec(
                QStringLiteral("UPDATE NF_LANC SET NFE_SITUACAO = '0', NFE_STATUS = NULL, NF = ?,"
                               " DT_HR_EMISSAO = ?, DT_EMISSAO = ?, SERIE = ?, DT_SAIDA = ?"
                               " WHERE ") +
                    invoicing::CondicaoNotaPorChave(db),
                {numero, agora, hoje, serie, hoje, empresa, filialNF, codLanc});
            // An update that matches no row raises no database error. Without this check the
            // counter would move on and the order would get a number that no invoice carries.
            if (u.numRowsAffected() <= 0)
                throw Error(QStringLiteral("Nota Fiscal %1 não encontrada na filial %2.")
                                .arg(codLanc)
                                .arg(filialNF));
        });

        passo(erroParametro, [&] {
            // The order is matched in its own branch, filialOrigem, while COD_FIL_NF records the
            // branch that numbered the invoice.
            db.exec(QStringLiteral("UPDATE PV_PEDIDO SET NF = ?, COD_FIL_NF = ?, SERIE = ?"
                                   " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PED = ?"),
                    {numero, filialNF, serie, empresa, filialOrigem, pedido});
        });
        // Set after the three steps have succeeded; until then the caller sees the 0 assigned at
        // the start.
        numeroNF = numero;
        return true;
    });
}

// Runs the whole issue as one unit: on false no order number, invoice or counter change remains,
// both output numbers are 0 and `mensagem` holds the reason found. A caller's open transaction
// stays usable, as the work sits under a savepoint.
bool GeraNFePedidoTransferencia(db::Database &db, int empresa, int filialNF, int filialOrigem,
                                int pedido, int cliente, int transportadora, int tratamento,
                                const QString &cfop, const QDateTime &dataHora, QString &mensagem,
                                int &codLanc, int &numeroNF)
{
    // Cleared because `protegido` keeps a text that is already there, and an old one would hide
    // the reason of this run.
    mensagem.clear();
    codLanc = 0;
    numeroNF = 0;
    // Held apart from the output parameter, so that `codLanc` is published just after the work has
    // been kept.
    int novoCodLanc = 0;
    const bool ok = protegido(db, mensagem, [&] {
        // 1. The order's seller and payment term.
        int vendedor = 0, pagamento = 0;
        // A missing order comes back as false and a database failure as a Falha, so the two get
        // different messages.
        const bool achou = passo(
            "ERRO ao pesquisar vendedor do pedido de venda para geração da NFe!\rMsg.Original: ",
            [&] {
                QSqlQuery q = db.exec(QStringLiteral("SELECT COD_VEND, COD_PAGTO FROM PV_PEDIDO"
                                                     " WHERE COD_EMP = ? AND COD_PED = ?"),
                                      {empresa, pedido});
                if (!q.next())
                    return false;
                vendedor = q.value(0).toInt();
                pagamento = q.value(1).toInt();
                return true;
            });
        if (!achou) {
            mensagem = QStringLiteral(
                "Não foi possível encontrar dados do do pedido de venda para geração da NFe.");
            return false;
        }

        // 2. Every item needs its tax line for the CFOP and the customer's state.
        struct ItemUF {
            // The state is the customer's and thus repeats on each item; it is read together with
            // the product to save a second lookup.
            QString produto, uf;
        };
        const std::vector<ItemUF> itens =
            passo("ERRO ao validar linha tributária para geração da NFe!\rMsg.Original: ", [&] {
                // The items are collected first, so the tax lookups below do not run while this
                // query is still being read.
                std::vector<ItemUF> lidos;
                QSqlQuery q = db.exec(
                    QStringLiteral("SELECT I.COD_PROD, C.UF FROM PV_PED_ITEM I"
                                   " JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP"
                                   " AND P.COD_PED = I.COD_PED"
                                   " JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP"
                                   " AND C.COD_CLI = P.COD_CLI"
                                   " WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"),
                    {empresa, pedido});
                while (q.next())
                    lidos.push_back(
                        {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
                return lidos;
            });
        // Done before the invoice exists, so a missing tax line costs no undo of invoice rows. The
        // first item that fails stops the run and is the one named in the message. An order
        // without items passes this loop.
        for (const ItemUF &item : itens) {
            const bool valida =
                passo("ERRO ao validar linha tributária para geração da NFe!\rMsg.Original: ", [&] {
                    return invoicing::ValidaLinhaTributariaItemNF(db, empresa, cfop, item.produto,
                                                                  item.uf);
                });
            if (!valida) {
                mensagem = QStringLiteral("Não foi possível encontrar dados do CFOP ") + cfop +
                           QStringLiteral(", com UF ") + item.uf + QStringLiteral(", do item ") +
                           item.produto + QStringLiteral("!\rImpossível vincular o item a NF.");
                return false;
            }
        }

        // 4. The order's row of the list of orders to invoice.
        PedidoTransferenciaNF linha;
        // The nested load reports into its own string, which becomes the result text just when the
        // load fails.
        QString mensagemCarga;
        if (!CarregaPedidoTransferenciaParaNF(db, empresa, filialNF, pedido, linha, mensagemCarga,
                                              tratamento)) {
            mensagem = mensagemCarga;
            return false;
        }

        // 5. The invoice of the order, marked as a branch transfer.
        invoicing::PedidoVendaNF nf;
        nf.codPed = pedido;
        nf.codEmp = empresa;
        nf.codCli = cliente;
        nf.dataPedido = dataHora.date();
        nf.modalidadeFrete = QStringLiteral("3");
        nf.codTransp = transportadora;
        nf.filialNF = filialNF;
        // Payment term and seller come from the read in step 1, not from the row loaded in step 4.
        nf.codPagto = pagamento;
        nf.codTratFisc = QString::number(tratamento);
        nf.tipoInt = 0;
        // Taken from the argument. NumeraNFTransferencia later looks for the order in this same
        // branch.
        nf.filialPedido = filialOrigem;
        nf.codVend = vendedor;
        nf.atendInterno = QStringLiteral("N");
        nf.altVolumeQtd = false;
        nf.transferencia = true;
        // These three values are what the invoice takes from the loaded row: movement type, order
        // value and total discount percentage.
        nf.tipoMovto = linha.Tipo_Movto;
        nf.vlrPedido = linha.Vlr_Pedido;
        nf.percDescTotal = linha.PERC_DESC_TOTAL;
        QString mensagemNF;
        // The routine can fail in three ways, each handled: by throwing, which `passo` turns into
        // a Falha, by filling `mensagemNF`, or by returning no positive number.
        novoCodLanc = passo("ERRO ao gerar NFe!\rMsg.Original: ",
                            [&] { return invoicing::GeraNFPedidoVenda(db, nf, mensagemNF); });
        mensagem = mensagemNF;

        // 7. A refused invoice is not numbered.
        if (!mensagem.trimmed().isEmpty())
            return false;
        // Covers a refusal that came without a text, so the caller is not left with an empty
        // reason.
        if (novoCodLanc <= 0) {
            mensagem = QStringLiteral("ERRO ao gerar NFe!");
            return false;
        }
        int numero = 0;
        // Runs inside the same protected body: if numbering fails, returning false also removes
        // the invoice just created.
        if (!NumeraNFTransferencia(db, empresa, filialNF, filialOrigem, pedido, novoCodLanc,
                                   mensagem, numero))
            return false;
        numeroNF = numero;
        return true;
    });
    // The body may have set `numeroNF` before the release or commit failed, so it is zeroed again
    // here. `codLanc` needs no such reset, being assigned below.
    if (!ok) {
        numeroNF = 0;
        return false;
    }
    codLanc = novoCodLanc;
    return true;
}

// Finds the transfer an invoice belongs to. True with `codTrans` 0 means that it belongs to none;
// false means that the lookup failed and the user has already been told.
bool RetornaTransferenciaDaNF(db::Database &db, int empresa, int filial, int codLanc, int &codTrans)
{
    codTrans = 0;
    QString mensagem;
    int encontrada = 0;
    const bool ok = protegido(db, mensagem, [&] {
        // MIN returns one row in each case: null, read as 0, when nothing matches, and the lowest
        // transfer number when several do.
        encontrada =
            passo("Erro ao realizar validação de Nota de Transferência entre Filiais! Msg.: ", [&] {
                return db
                    .scalar(QStringLiteral(
                                "SELECT MIN(D.COD_TRANS) FROM CE_DOCTOS_TRANSFERENCIA_FILIAL D"
                                " JOIN NF_LANC N ON ") +
                                invoicing::EmpresaNotaPorChave(db, QStringLiteral("N")) +
                                QStringLiteral(" = D.COD_EMP AND ") +
                                invoicing::FilialNotaPorChave(db, QStringLiteral("N")) +
                                QStringLiteral(" = D.COD_DIV_NF AND N.COD_LANC = D.COD_LANC_NF"
                                               " WHERE D.COD_EMP = ? AND ") +
                                invoicing::FilialNotaPorChave(db, QStringLiteral("N")) +
                                QStringLiteral(" = ? AND N.COD_LANC = ?"),
                            {empresa, filial, codLanc})
                    .toInt();
            });
        return true;
    });
    if (!ok) {
        MensagemSistema(mensagem, QStringLiteral("I"));
        return false;
    }
    codTrans = encontrada;
    return true;
}

// Cancels a transfer as one unit: for each document the order, the origin's stock and the
// destination's entry, then the transfer's own records. The company is that of the session, not an
// argument. A failure at one document also undoes those already handled.
bool CancelaDocumentosTransferencia(db::Database &db, int codTrans)
{
    const int empresa = db::currentCompany();
    const QString n = QString::number(codTrans);
    // These helpers build the Falha and leave the throw to the caller. They exist beside `passo`
    // because the transfer's number stands between the step's text and the original message.
    const auto texto = [&](const char *antes, const char *depois) {
        return Falha{QString::fromUtf8(antes) + n + QString::fromUtf8(depois)};
    };
    const auto comMensagem = [&](const char *antes, const std::exception &e) {
        return Falha{QString::fromUtf8(antes) + n + QStringLiteral("\rMsg. Original: ") +
                     db::originalMessage(e)};
    };
    // A routine that answered false with its reason: the reason follows the step's text.
    const auto comMotivo = [&](const char *antes, const QString &motivo) {
        // With transfer 15 and a reason, the text ends in "nº 15!" followed by the reason on a new
        // line; with a blank reason it stops at the exclamation mark.
        QString t = QString::fromUtf8(antes) + n + QStringLiteral("!");
        if (!motivo.trimmed().isEmpty())
            t += QStringLiteral("\rMsg. Original: ") + motivo;
        return Falha{t};
    };
    // `motivoEntrada` lives outside the body so that it survives the rollback and can be shown
    // afterwards.
    QString mensagem, motivoEntrada;
    const bool ok = protegido(db, mensagem, [&] {
        // 1. The transfer's documents.
        struct Documento {
            int filialPedido = 0, pedido = 0, filialNF = 0, codLancNF = 0, filialMovim = 0,
                lancMovim = 0;
        };
        // Read completely before work begins, since the steps below write to the database and the
        // last one deletes these very rows.
        std::vector<Documento> documentos;
        try {
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT COD_DIV_PED, COD_PED, COD_DIV_NF, COD_LANC_NF,"
                               " COD_DIV_MOVIM, COD_LANC_MOVIM FROM CE_DOCTOS_TRANSFERENCIA_FILIAL"
                               " WHERE COD_EMP = ? AND COD_TRANS = ?"),
                {empresa, codTrans});
            while (q.next())
                documentos.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                      q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()});
        } catch (const std::exception &) {
            // This text leaves the original database message out, unlike the steps that use
            // `comMensagem`.
            throw texto("Erro ao pesquisar dados para cancelamento dos documentos da "
                        "Transferência nº ",
                        "!");
        }

        const QString apelido = db::currentNickname();
        // A transfer without documents skips the loop, and its records are still deleted below.
        for (const Documento &d : documentos) {
            // 2. The transfer's order.
            const char *erroPedido =
                "Erro ao realizar cancelamento do pedido de venda da Transferência nº ";
            QString mensagemPedido;
            bool cancelado = false;
            // The routine may throw or answer false with a reason. The false answer is examined
            // after the handler, so each outcome gets its own form of text.
            try {
                cancelado = CancelaPedidoTransferencia(db, empresa, codTrans, d.filialPedido,
                                                       d.pedido, mensagemPedido);
            } catch (const std::exception &e) {
                throw comMensagem(erroPedido, e);
            }
            if (!cancelado)
                throw comMotivo(erroPedido, mensagemPedido);

            // 3. The invoice's items with the transfer's two branches.
            struct Item {
                // A QVariant because the product can be null here, and converting it to int would
                // turn that into a plausible 0.
                QVariant produto;
                QString unidade;
                double qtd = 0;
                int origem = 0;
            };
            std::vector<Item> itens;
            try {
                // The product is a LEFT JOIN so that an invoice item without a registered product
                // still appears and stops the cancellation; an inner join would drop it and its
                // stock would not return. PRODUTO is trimmed and converted through the dialect
                // because it is compared with the numeric COD_PROD.
                QSqlQuery q = db.exec(
                    QStringLiteral("SELECT P.COD_PROD, P.UNID, I.QTD, T.COD_DIV_ORG"
                                   " FROM NF_LANC_ITEM I"
                                   " JOIN CE_TRANSFERENCIA_FILIAL T ON T.COD_EMP = I.COD_EMP"
                                   " AND T.COD_TRANS = ?"
                                   " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                                   " AND P.COD_PROD = ") +
                        db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)")) +
                        QStringLiteral(" WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ?"
                                       " ORDER BY I.ITEM"),
                    {codTrans, empresa, d.filialNF, d.codLancNF});
                while (q.next())
                    itens.push_back({q.value(0), q.value(1).toString().trimmed(),
                                     q.value(2).toDouble(), q.value(3).toInt()});
            } catch (const std::exception &) {
                throw texto("Erro ao pesquisar dados para atualização de estoque da "
                            "Transferência nº ",
                            "!");
            }

            // 4. The goods go back into the origin's stock. The destination's stock is the
            // entry's: cancelling the entry (step 6) takes out what it put in, so it is not
            // taken out here a second time.
            for (const Item &item : itens) {
                // Stops before this item is moved. Movements already made for earlier items are
                // undone with the rest.
                if (item.produto.isNull())
                    throw texto("Erro ao realizar estorno do estoque físico relativo a "
                                "Transferência nº ",
                                "!");
                try {
                    // The movement is made at the origin branch read with the item. Its history
                    // text names the order and the order's branch, and `apelido` is the current
                    // session's nickname.
                    stock::MovimentaEstoque(
                        db, empresa, item.origem, item.produto.toInt(), item.unidade,
                        QStringLiteral("E"), item.qtd,
                        QStringLiteral("Cancelamento de faturamento pelo pedido de venda %1 "
                                       "filial %2")
                            .arg(d.pedido)
                            .arg(d.filialPedido),
                        apelido, QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"));
                } catch (const std::exception &) {
                    // Names the order and its branch instead of the transfer, matching the history
                    // text of the movement.
                    throw Falha{QStringLiteral("Erro ao realizar cancelamento de faturamento pelo "
                                               "pedido de venda %1 filial %2!")
                                    .arg(d.pedido)
                                    .arg(d.filialPedido)};
                }
            }

            // 6. The destination's entry, with its stock.
            // The entry's routine gives its own reason, shown before the step's.
            const char *erroEntrada =
                "Erro ao realizar cancelamento do Lançamento de Entrada da Transferência nº ";
            bool entradaCancelada = false;
            try {
                // Works on the entry recorded with the document, by its branch and number. On
                // refusal its reason arrives in `motivoEntrada`.
                entradaCancelada = stock::CancelaEntradaTransferenciaFiliais(
                    db, d.filialMovim, d.lancMovim, motivoEntrada);
            } catch (const std::exception &e) {
                throw comMensagem(erroEntrada, e);
            }
            // Throwing here also takes back the order's cancellation and the stock returned above,
            // so the origin is not credited while the destination keeps the goods.
            if (!entradaCancelada)
                throw texto(erroEntrada, "!");
        }

        // 7-9. The transfer's records.
        const struct {
            // The list order is the delete order: the documents and the composition go first, the
            // transfer itself last.
            const char *tabela;
            const char *erro;
        } registros[] = {
            {"CE_DOCTOS_TRANSFERENCIA_FILIAL", "Erro ao excluir documentos da Transferência entre "
                                               "Filiais! \rTransferência nº "},
            {"CE_COMPO_TRANSFERENCIA_FILIAL", "Erro ao excluir composição da Transferência entre "
                                              "Filiais! \rTransferência nº "},
            {"CE_TRANSFERENCIA_FILIAL", "Erro ao excluir dados da Transferência entre Filiais! "
                                        "\rTransferência nº "},
        };
        for (const auto &r : registros) {
            try {
                // The table names come from the constant list above, so joining them into the SQL
                // brings in no outside text.
                db.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(r.tabela) +
                            QStringLiteral(" WHERE COD_EMP = ? AND COD_TRANS = ?"),
                        {empresa, codTrans});
            } catch (const std::exception &e) {
                throw comMensagem(r.erro, e);
            }
        }
        return true;
    });
    // The messages wait until `protegido` has returned, so its savepoint is not held open while a
    // dialog is on screen. The entry's own reason comes first, then the step that failed.
    if (!ok) {
        if (!motivoEntrada.isEmpty())
            MensagemSistema(motivoEntrada, QStringLiteral("I"));
        MensagemSistema(mensagem, QStringLiteral("I"));
    }
    return ok;
}

// Removes the titles behind each processed entry and then the entry itself. It opens no
// transaction, so the caller must provide one, as EstornaEntradaNFTransferenciaConfirmada does;
// otherwise a failure could leave some titles deleted.
void EstornaEstoqueTitulosEntrada(db::Database &db, int codLanc, int filialDestino, int empresa,
                                  int nf, const QString &serie, int cliente, const QString &especie,
                                  const QString & /*operacao*/)
{
    const ChaveEntrada chave{empresa, filialDestino, nf, serie, especie, cliente, codLanc};
    struct Entrada {
        int lanc = 0, filial = 0, fornecedor = 0;
        QString flag, tipo;
    };
    // Collected before the deletes because the titles are found through each entry's LANC, branch,
    // FLAG and type, which are gone once the entry is removed.
    std::vector<Entrada> entradas;
    {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT LANC, COD_DIV, COD_FORN, FLAG, TIPO FROM CE_MOVIM") +
                        QString::fromLatin1(kFiltroEntrada),
                    chave.valores());
        while (q.next())
            entradas.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                q.value(3).toString().trimmed(), q.value(4).toString().trimmed()});
    }
    for (const Entrada &e : entradas) {
        // The titles are stored under a document type derived from the entry's TIPO, so the raw
        // value is not used to look for them.
        const QString tipo = stock::TipoDocumentoMovimento(e.tipo);
        try {
            // FLAG "C" marks a customer entry, whose save wrote receivables and orders; other
            // flags lead to a payable title. In the "C" branch the code read from COD_FORN serves
            // as the customer's code.
            if (e.flag != QLatin1String("C"))
                excluiTituloPagar(db, empresa, e.fornecedor, e.lanc, tipo, e.filial, e.flag);
            else
                excluiTitulosPedidosCliente(db, empresa, e.fornecedor, e.lanc, tipo);
        } catch (const std::exception &ex) {
            // Rethrown as an Error so that the failure reaches the caller with the title step
            // named.
            throw Error(QStringLiteral("Não eliminou título!\rMsg.Original: ") +
                        db::originalMessage(ex));
        }
    }
    // Must come after the loop, for the reason that the loop relies on the entries. The routine
    // gets the same seven key values that selected them.
    stock::SP_ERP_DELETA_CE_MOVIM(db, chave.argumentos());
}

namespace {

const char kErroEstorno[] = "Erro ao realizar estorno da entrada da Nota Fiscal de Transferência!"
                            "\rMsg.Original: ";

} // namespace

QString TextoConfirmacaoEstornoTransferencia()
{
    // Spells out for the user that the reversal reaches the stock and the finances of both
    // branches, not just the invoice.
    return QStringLiteral("Nota Fiscal de Transferência, o cancelamento resultará no estorno de "
                          "todos os movimentos envolvidos no processo:Cancelamento da NF da "
                          "filial de origem; Estoques da filial de origem e destino; Financeiro "
                          "da filial de origem e destino e Movimentação de entrada na filial de "
                          "destino. Confirma Operação ?");
}

// Tells whether there is something to reverse, without changing data or asking the user. A failed
// count is thrown as an Error and not reported as "none".
bool ExisteEntradaNFTransferencia(db::Database &db, int codLanc, int filialDestino, int empresa,
                                  int nf, const QString &serie, int cliente,
                                  const QString &especie)
{
    const ChaveEntrada chave{empresa, filialDestino, nf, serie, especie, cliente, codLanc};
    try {
        // The second table is counted just when the first has no match, since one hit is enough
        // here.
        return contaEntradas(db, "CE_MOVIM", chave) > 0 ||
               contaEntradas(db, "CE_MOVIM_NPROC", chave) > 0;
    } catch (const std::exception &e) {
        throw Error(QString::fromUtf8(kErroEstorno) + db::originalMessage(e));
    }
}

// Does the reversal without dialogs, so it can run inside a caller's transaction. Returns true
// when entries were reversed and false when there were none; failures are thrown as Error.
bool EstornaEntradaNFTransferenciaConfirmada(db::Database &db, int codLanc, int filialDestino,
                                             int empresa, int nf, const QString &serie,
                                             int cliente, const QString &especie,
                                             const QString &operacao)
{
    const ChaveEntrada chave{empresa, filialDestino, nf, serie, especie, cliente, codLanc};
    int processadas = 0, naoProcessadas = 0;
    QString mensagem;
    // Counted anew instead of trusting an earlier check, because the user's answer may have taken
    // time and the entry may have changed. Both counts are needed here, as each table has its own
    // delete routine.
    if (!protegido(db, mensagem, [&] {
            processadas = contaEntradas(db, "CE_MOVIM", chave);
            naoProcessadas = contaEntradas(db, "CE_MOVIM_NPROC", chave);
            return true;
        }))
        throw Error(QString::fromUtf8(kErroEstorno) + mensagem);
    // Nothing to reverse is a normal answer, given before the second protected block opens.
    if (processadas == 0 && naoProcessadas == 0)
        return false;
    // Processed and unprocessed entries are reversed under one savepoint, so either both groups go
    // or neither does.
    const bool ok = protegido(db, mensagem, [&] {
        if (processadas > 0)
            EstornaEstoqueTitulosEntrada(db, codLanc, filialDestino, empresa, nf, serie, cliente,
                                         especie, operacao);
        if (naoProcessadas > 0)
            stock::SP_ERP_DELETA_CE_MOVIM_NPROC(db, chave.argumentos());
        return true;
    });
    // `mensagem` is still empty when this second block starts, because a failure of the first one
    // has already thrown.
    if (!ok)
        throw Error(QString::fromUtf8(kErroEstorno) + mensagem);
    return true;
}

// The dialog version, whose result has a different sense from the confirmed one: true means that
// the user declined or an Error was shown, false that there was nothing to reverse or that the
// reversal ran through.
bool EstornaEntradaNFTransferencia(db::Database &db, int codLanc, int filialDestino, int empresa,
                                   int nf, const QString &serie, int cliente,
                                   const QString &especie, const QString &operacao)
{
    // Asks and tells: never inside a transaction.
    Q_ASSERT(!db.inTransaction());
    try {
        // No entry means no question and no message; the caller simply goes on.
        if (!ExisteEntradaNFTransferencia(db, codLanc, filialDestino, empresa, nf, serie, cliente,
                                          especie))
            return false;
        // Asked before the reversal opens its transaction, so no locks are held while the user
        // decides. Declining returns true, just as a failure does.
        if (!ConfirmacaoSistema(TextoConfirmacaoEstornoTransferencia(), QStringLiteral("N")))
            return true;
        EstornaEntradaNFTransferenciaConfirmada(db, codLanc, filialDestino, empresa, nf, serie,
                                                cliente, especie, operacao);
    } catch (const Error &e) {
        // The reversal has been rolled back by the time its Error arrives here, so the dialog does
        // not keep its work pending.
        MensagemSistema(e.message(), QStringLiteral("I"));
        return true;
    }
    MensagemSistema(QStringLiteral("Movimentação de Estorno Completa."), QStringLiteral("I"));
    return false;
}

} // namespace tarvo::sales
