/*
 * Writes the records that make up a saved sales order, from in-memory datasets to the database.
 * InjetaPedido comes first for a new order, because the number it returns is the key that the
 * address, instalment, item, volume and batch writers take as numero. Those writers read fields
 * through ValorCampoPedido and fill the argument structs of the invoicing procedures, so the
 * dataset's own order number is never relied on. No function here commits or rolls back: an
 * exception reaches the caller, who decides what happens to the rows already written. The closing
 * of price negotiations, the audit row and the discount payable work on the same order around
 * these inserts.
 */
#include "sales/escritores_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/value_slices.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "invoicing/tributos_pedido.h"
#include "payables/despesa_pedido.h"
#include "sales/auditoria_pedido_lote.h"
#include "sales/finalizacao_itens_pedido.h"
#include "sales/numeracao_pedido.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Each comma becomes one blank and the length stays the same: "Rua A, 10" turns into "Rua A  10"
// with two blanks.
QString semVirgulas(const QVariant &v)
{
    return v.toString().replace(u',', u' ');
}

} // namespace

// A missing field and a null one both give an invalid QVariant, so callers cannot tell a misspelt
// column from an empty value. Blank text is different: it comes back as an empty string, which is
// still a valid QVariant.
QVariant ValorCampoPedido(const db::Dataset &dataset, const QString &campo)
{
    const db::Field *f = dataset.FindField(campo);
    if (!f || f->IsNull())
        return {};
    if (f->DataType() == db::FieldType::String)
        return f->AsString().trimmed();
    return f->Value();
}

int InjetaPedido(db::Database &db, const db::Dataset &pedido, int numeroAnterior)
{
    invoicing::SP_ERP_INSERE_PV_PEDIDO_Args args;
    // Each pair ties a column name to a member of args, so a plain copied column is added in that
    // shared table and not here. The assignments below run after the loop and therefore win over
    // whatever it stored in the same members.
    for (const auto &[coluna, membro] : invoicing::CamposCabecalhoPedido())
        args.*membro = ValorCampoPedido(pedido, QString::fromLatin1(coluna));
    args.PPED_BLOQUEADO = ValorCampoPedido(pedido, u"PED_BLOQUEADO_TPMOVTO"_s);
    // The registration time comes from the database server, so workstations with different clocks
    // still give comparable times.
    args.PDATA_HORA_CADASTRO = db::DataHoraServidor(db);
    args.PCOD_FPG = ValorCampoPedido(pedido, u"COD_FPG"_s);
    args.PCODIGOINTEGRACAORY = ValorCampoPedido(pedido, u"CODIGOINTEGRACAORY"_s);
    args.PVLR_FRETE = ValorCampoPedido(pedido, u"VLR_FRETE"_s).toDouble();
    // PCOD_PED works in both directions: it carries the previous number in, and the new number is
    // read from the same member of the returned value.
    args.PCOD_PED = numeroAnterior;
    const int numero = invoicing::SP_ERP_INSERE_PV_PEDIDO(db, args).PCOD_PED;
    // Stops the save here, since the rows written next would otherwise be keyed to an order number
    // of 0 or less.
    if (numero < 1)
        throw Error(u"O número do novo pedido não foi gerado."_s);
    return numero;
}

void InjetaEnderecoPedido(db::Database &db, const db::Dataset &pedido, const db::Dataset &endereco,
                          int numero)
{
    const auto v = [&endereco](const char *campo) {
        return ValorCampoPedido(endereco, QString::fromLatin1(campo));
    };
    // Two datasets meet here: the company comes from the order header and the address fields from
    // the customer's address row. The order number is the parameter, because the header in memory
    // need not hold the new one yet.
    invoicing::PRC_ERP_INSERE_PV_PEDIDO_ENDERECO(
        db, {.PCOD_EMP = ValorCampoPedido(pedido, u"COD_EMP"_s),
             .PCOD_PED = numero,
             .PENDERECO = v("ENDERECO"),
             .PNUMERO = v("NUMERO"),
             .PCOMPLEMENTO = v("COMPLEMENTO"),
             .PBAIRRO = v("BAIRRO"),
             .PCEP = v("CEP"),
             .PUF = v("UF"),
             .PCIDADE = v("COD_CID")});
}

// Only the four free-text columns lose their commas; city code, postal code and state are passed
// as read. The UPDATE is keyed by company and order and does not look at the number of rows it
// changed.
void AtualizaEnderecoPedido(db::Database &db, int company, int numero, const db::Dataset &endereco)
{
    const auto v = [&](const char *campo) {
        return ValorCampoPedido(endereco, QString::fromLatin1(campo));
    };
    // The address text goes to the NF-e, where a comma would split a field.
    db.exec(u"UPDATE PV_PEDIDO_ENDERECO SET ENDERECO = ?, NUMERO = ?, COMPLEMENTO = ?, "
            "BAIRRO = ?, CIDADE = ?, CEP = ?, UF = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {semVirgulas(v("ENDERECO")), semVirgulas(v("NUMERO")), semVirgulas(v("COMPLEMENTO")),
             semVirgulas(v("BAIRRO")), v("COD_CID"), v("CEP"), v("UF"), company, numero});
}

void InjetaParcelasPedido(db::Database &db, int company, db::Dataset &parcelas, int numero)
{
    try {
        // The old rows go first, so an instalment dropped from the dataset also disappears from
        // the table. An empty dataset leaves the order with no instalments.
        db.exec(u"DELETE FROM PV_PEDIDO_PARCELAS WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {company, numero});
    } catch (const std::exception &e) {
        throw Error(u"Erro na exclusão das parcelas do pedido (cod 1.2) Msg.Original: "_s +
                    errorMessage(e));
    }
    // The loop moves the caller's own cursor, so the position is remembered here and restored
    // after the last row.
    const db::Bookmark mark = parcelas.GetBookmark();
    for (parcelas.First(); !parcelas.Eof(); parcelas.Next()) {
        const auto v = [&parcelas](const char *campo) {
            return ValorCampoPedido(parcelas, QString::fromLatin1(campo));
        };
        // Company and order number come from the parameters and not from the row, so instalments
        // prepared before the order had a number are still keyed correctly.
        invoicing::PRC_ERP_INSERE_PV_PEDIDO_PARCELAS(db, {.PCOD_EMP = company,
                                                         .PCOD_PED = numero,
                                                         .PPARCELA = v("PARCELA"),
                                                         .PDT_VENCTO = v("DT_VENCTO"),
                                                         .PUSUARIO = v("USUARIO"),
                                                         .PDATA = v("DATA")});
    }
    // The bookmark is tested first because there may be no row to return to, as with an empty
    // dataset.
    if (parcelas.BookmarkValid(mark))
        parcelas.GotoBookmark(mark);
}

invoicing::ValoresItemPedido InjetaItemPedido(db::Database &db, const db::Dataset &item,
                                              int numero)
{
    invoicing::SP_ERP_INSERE_PV_PED_ITEM_Args args;
    // Copies the plain columns first. The members set further down replace the copied value where
    // a null must become 0 or the value is calculated.
    for (const auto &[coluna, membro] : invoicing::CamposItemPedido())
        args.*membro = ValorCampoPedido(item, QString::fromLatin1(coluna));
    // Gives 0 for a null or missing column, for amounts and codes that must reach the procedure as
    // numbers.
    const auto numeroOuZero = [&](const char *campo) {
        const QVariant v = ValorCampoPedido(item, QString::fromLatin1(campo));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    args.PCOD_PED = numero;
    args.PDESCONTO = numeroOuZero("DESCONTO");
    const bool cancelado =
        item.FieldByName(u"CANCELADO"_s).AsString().trimmed() == QLatin1String("S");
    // The total is recalculated from unit price and quantity instead of being taken from the
    // dataset: 3.333 × 2.5 = 8.3325 is stored as 8.33. A cancelled item is still inserted, but
    // with a total of 0, so it adds nothing to sums over the items.
    args.PVR_TOTAL =
        cancelado ? 0.0 : ArredondaValor(numeroOuZero("VR_UNIT") * numeroOuZero("QTD"), 2);
    args.PVLR_FRETE_PROD = numeroOuZero("VLR_FRETE_PROD");
    args.PVR_UNIT_REF_CONV = numeroOuZero("VR_UNIT_REF_CONV");
    args.PCOD_PROD_VASILHAME = int(numeroOuZero("COD_PROD_VASILHAME"));
    args.PITEM_DOC_RELACIONAL = int(numeroOuZero("ITEM_DOC_RELACIONAL"));
    // The returned values are the ones the tax step reads, so the caller should pass them on
    // rather than calculate them again from the dataset.
    return invoicing::SP_ERP_INSERE_PV_PED_ITEM(db, args);
}

double InjetaVolumesItem(db::Database &db, db::Dataset &volumes, int numero)
{
    double peso = 0;
    // Keeps bound controls from following the loop row by row. Every way out must enable them
    // again, which is why the catch block does so before rethrowing.
    volumes.DisableControls();
    const db::Bookmark mark = volumes.GetBookmark();
    try {
        for (volumes.First(); !volumes.Eof(); volumes.Next()) {
            invoicing::SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args args;
            for (const auto &[coluna, membro] : invoicing::CamposVolumeItem())
                args.*membro = ValorCampoPedido(volumes, QString::fromLatin1(coluna));
            args.PCOD_PED = numero;
            invoicing::SP_ERP_INSERE_PV_PED_ITEM_VOLUMES(db, args);
            // Rounds to three decimals after each volume, not once at the end. With 1.2504 and
            // 2.3004 the sum goes 1.25, then 3.5504, and ends as 3.55, whereas rounding only the
            // full sum 3.5508 would give 3.551. Moving the rounding out of the loop can change the
            // weight.
            peso = ArredondaValor(peso + volumes.FieldByName(u"PESO_CX"_s).AsFloat(), 3);
        }
    } catch (...) {
        volumes.EnableControls();
        throw;
    }
    // The position is restored while the controls are still disabled, so they wake up on the row
    // the user had selected.
    if (volumes.BookmarkValid(mark))
        volumes.GotoBookmark(mark);
    volumes.EnableControls();
    return peso;
}

void InjetaLotesMedicamentoItem(db::Database &db, db::Dataset &lotes, int numero)
{
    lotes.DisableControls();
    // The catch exists only to enable the controls again; the error itself goes on to the caller
    // unchanged.
    try {
        for (lotes.First(); !lotes.Eof(); lotes.Next()) {
            invoicing::SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args args;
            for (const auto &[coluna, membro] : invoicing::CamposLoteMedicamentoItem())
                args.*membro = ValorCampoPedido(lotes, QString::fromLatin1(coluna));
            args.PCOD_PED = numero;
            invoicing::SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED(db, args);
        }
    } catch (...) {
        lotes.EnableControls();
        throw;
    }
    lotes.EnableControls();
}

// Overwrites the stock branch of all items at once, including those given their own branch by
// AtualizaFilialItemPedido, so a per-item choice has to be written after this call.
void AtualizaFilialItensPedido(db::Database &db, int company, int numero, int filial)
{
    db.exec(u"UPDATE PV_PED_ITEM SET COD_FIL_EST_FISICO = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {filial, company, numero});
}

void AtualizaFilialItemPedido(db::Database &db, int company, int numero, int item, int filial)
{
    db.exec(u"UPDATE PV_PED_ITEM SET COD_FIL_EST_FISICO = ? WHERE COD_EMP = ? AND COD_PED = ? AND "
            "ITEM = ?"_s,
            {filial, company, numero, item});
}

// Unlike the other writers, this one turns a database error into a false result and a text, so the
// caller must test the result to stop the save. Having no manual link to delete still counts as
// success, and mensagem is then left untouched. Links with another TIPO_INCLUSAO stay in place.
bool RemoveLotesManuaisPedido(db::Database &db, int company, int numero, QString &mensagem)
{
    try {
        db.exec(u"DELETE FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ? AND "
                "TIPO_INCLUSAO = 'M'"_s,
                {company, numero});
        return true;
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao remover vínculo entre lote e pedido! Pedido nº "_s +
                   QString::number(numero) + u"\rMsg.Original: "_s + errorMessage(e);
        return false;
    }
}

DadosFiscaisPedido CarregaDadosFiscaisPedido(db::Database &db, const db::Dataset &pedido)
{
    DadosFiscaisPedido d;
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    const int customer = pedido.FieldByName(u"COD_CLI"_s).AsInteger();
    QSqlQuery q = db.exec(u"SELECT UF, EPP_ME FROM TCLIENTES WHERE "_s + db::customerByKey(db),
                          {company, customer});
    // When the customer row is not found, UF and EPP_ME stay empty and the fiscal treatment is
    // still looked up, with an empty state.
    if (q.next()) {
        d.UF = q.value(0).toString().trimmed();
        d.EPP_ME = q.value(1).toString().trimmed();
    }
    QString mensagem;
    d.tratamento = invoicing::RetornaTratamentoFiscalVenda(
        db, company, customer, pedido.FieldByName(u"COD_DIV"_s).AsInteger(),
        pedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), d.UF, mensagem);
    return d;
}

namespace {

// A negotiation closes with the item when it was for one purchase, or its validity ended.
bool encerraComItem(const QString &tipo, const QDate &fim, const QDate &hoje)
{
    // The last day of validity still counts: a "D" negotiation ending on the 10th stays open on
    // the 10th and closes from the 11th. One without a valid end date stays open, as does one of
    // any other type.
    return tipo == QLatin1String("P") ||
           (tipo == QLatin1String("D") && fim.isValid() && hoje > fim);
}

} // namespace

void EncerraNegociacaoPreco(db::Database &db, int company, int customer, int product)
{
    QSqlQuery q = db.exec(u"SELECT SEQUENCIA, TIPO_VALIDADE, DT_VAL_FIM FROM VD_NEGOCPRECO "
                          "WHERE COD_EMP = ? AND COD_CLI = ? AND COD_PROD = ? AND STATUS = 'A' "
                          "ORDER BY SEQUENCIA"_s,
                          {company, customer, product});
    // Only the row with the lowest SEQUENCIA is considered. If that one stays open, later
    // negotiations of the product are not examined, even when they have expired.
    if (!q.next())
        return;
    const int sequencia = q.value(0).toInt();
    // Normalised because encerraComItem compares with capital letters: " p" from the database must
    // match "P".
    const QString tipo = q.value(1).toString().trimmed().toUpper();
    const QDate fim = db::toDateTime(q.value(2)).date();
    // The server's day, not the workstation's, ends a negotiation.
    const QDate hoje = db::DataServidor(db).date();
    if (encerraComItem(tipo, fim, hoje))
        // Conditional: a negotiation another desk closed meanwhile stays as it is.
        db.exec(u"UPDATE VD_NEGOCPRECO SET STATUS = 'F' WHERE COD_EMP = ? AND COD_CLI = ? AND "
                "SEQUENCIA = ? AND STATUS = 'A'"_s,
                {company, customer, sequencia});
}

NegociacoesPrecoPedido::NegociacoesPrecoPedido(db::Database &db, int company, int customer,
                                               QList<int> products)
    : db_(db), company_(company), customer_(customer), products_(std::move(products))
{
    // std::unique drops only neighbouring duplicates, so the list has to be sorted first: 7, 3, 7
    // becomes 3, 7. Without this, a product whose copies fell into two slices would have its
    // negotiations appended twice in le().
    std::sort(products_.begin(), products_.end());
    products_.erase(std::unique(products_.begin(), products_.end()), products_.end());
}

void NegociacoesPrecoPedido::le()
{
    // Marks the reading as done even when no negotiation is open, so an order without any costs
    // one round of queries and not one per item.
    lidas_ = true;
    // The products are read in slices, each query getting as many placeholders as it has codes.
    // Company and customer are bound ahead of the codes because their placeholders come first in
    // the statement.
    db::forEachSlice(products_, [this](const QString &marks, const QVariantList &codes) {
        QSqlQuery q = db_.exec(u"SELECT COD_PROD, SEQUENCIA, TIPO_VALIDADE, DT_VAL_FIM FROM "
                               "VD_NEGOCPRECO WHERE COD_EMP = ? AND COD_CLI = ? AND STATUS = 'A' "
                               "AND COD_PROD IN ("_s +
                                   marks + u") ORDER BY COD_PROD, SEQUENCIA"_s,
                               QVariantList{company_, customer_} + codes);
        // Rows arrive by product and then SEQUENCIA, so appending leaves each list in ascending
        // order. Encerra depends on that: the head of the list must be the row
        // EncerraNegociacaoPreco would have picked.
        while (q.next())
            abertas_[q.value(0).toInt()].append({q.value(1).toInt(),
                                                 q.value(2).toString().trimmed().toUpper(),
                                                 db::toDateTime(q.value(3)).date()});
    });
}

// Call it once per item, not once per product: with two open "P" negotiations, the first item of
// the product closes the lower SEQUENCIA and the second item closes the next.
void NegociacoesPrecoPedido::Encerra(int product)
{
    if (!products_.contains(product)) {
        // Not among the order's products when they were read: on its own.
        EncerraNegociacaoPreco(db_, company_, customer_, product);
        return;
    }
    if (!lidas_)
        le();
    // No entry means the product had no open negotiation when the list was read; an empty list
    // means earlier items have closed them all.
    const auto it = abertas_.find(product);
    if (it == abertas_.end() || it->isEmpty())
        return;
    const Aberta first = it->first();
    // The server is asked only when a negotiation has to be judged, and the day is then kept, so
    // later items are measured against the same date even if the save crosses midnight.
    if (!hoje_.isValid())
        hoje_ = db::DataServidor(db_).date();
    // A negotiation that stays open also stays at the head of the list, so the product's next item
    // meets it again and does not skip to a later one.
    if (!encerraComItem(first.tipo, first.fim, hoje_))
        return;
    db_.exec(u"UPDATE VD_NEGOCPRECO SET STATUS = 'F' WHERE COD_EMP = ? AND COD_CLI = ? AND "
             "SEQUENCIA = ? AND STATUS = 'A'"_s,
             {company_, customer_, first.sequencia});
    // Closed (here, or by another desk meanwhile): the product's next item meets the next one.
    it->removeFirst();
}

QString ControlaTransacaoMovEstoque(db::Database &db)
{
    try {
        // An empty parameter also counts as "N", so the caller always gets a value it can compare.
        const QString v = ParametrosVenda::le(db).CONTROLA_TRANSACAO_MOV_EST;
        return v.isEmpty() ? u"N"_s : v;
    } catch (const std::exception &) {
        // Unreadable counts as "N", the safe side: the movement joins the save's transaction,
        // so a save that fails leaves no stock moved.
        return u"N"_s;
    }
}

void GravaAuditoriaPedido(db::Database &db, const db::Dataset &pedido, int numero,
                          int quantidadeItens, const TipoMovimentoPedido &movto, bool projetoBroker)
{
    const auto v = [&](const char *campo) {
        return ValorCampoPedido(pedido, QString::fromLatin1(campo));
    };
    // Stores blank movement flags as null, so the audit row does not mix empty text with missing
    // values.
    const auto textoOuNulo = [](const QString &s) {
        return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
    };
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    EntradaAuditoriaPedido e;
    e.COD_EMP = company;
    e.COD_PED = numero;
    e.COD_PAGTO = v("COD_PAGTO");
    e.COD_VEND = v("COD_VEND");
    e.DT_ENTREGA = v("DT_ENTREGA");
    e.TIPO_MOVTO = v("TIPO_MOVTO");
    e.QTD_ITENS = quantidadeItens;
    e.VR_PEDIDO = v("VR_PEDIDO").toDouble();
    e.MOVTO_TIPO = textoOuNulo(movto.TIPO);
    e.MOVTO_HAB_VENDA = textoOuNulo(movto.HAB_VENDA);
    e.MOVTO_HAB_ESTOQUE = textoOuNulo(movto.HAB_ESTOQUE);
    e.MOVTO_HAB_FINANCEIRO = textoOuNulo(movto.HAB_FINANCEIRO);
    e.MOVTO_DEVOLUCAO = textoOuNulo(movto.DEVOLUCAO);
    e.MOVTO_DESCONTO = textoOuNulo(movto.DESCONTO);
    e.MOVTO_EXIGE_LIB_FAT = textoOuNulo(movto.EXIGE_LIB_FAT);
    e.MOVTO_COD_TRAT_FISC_EST = movto.COD_TRAT_FISC_EST;
    e.MOVTO_COD_TRAT_FISC_FORA = movto.COD_TRAT_FISC_FORA;
    const QVariant stored =
        db.scalar(u"SELECT TIPO_MOVTO FROM PV_PEDIDO WHERE "_s +
                      db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_PED = ?"_s,
                  {company, numero});
    // Falls back to the current type when the stored one is null or below 1: with nothing stored
    // and a current type of 5, the previous type is recorded as 5, which reads as no change.
    const QVariant anterior = stored.toInt() >= 1 ? stored : e.TIPO_MOVTO;
    QString acao = pedido.FieldByName(u"SITUACAO"_s).AsString().trimmed() == QLatin1String("F")
                       ? u"FINALIZADO"_s
                       : u"SALVO"_s;
    // Added to either action, giving for example "FINALIZADO - PROJETO BROKER".
    if (projetoBroker)
        acao += u" - PROJETO BROKER"_s;
    // A null batch number becomes 0 through toInt, while SEQ_ENTREGA is passed on as null.
    GravaAuditoriaGravacaoPedido(db, e, anterior, acao, v("COD_LOTE").toInt(), v("SEQ_ENTREGA"));
}

void Cria_despesa(db::Database &db, const db::Dataset &pedido, int numero, double desconto)
{
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    const QVariant fornecedor =
        db.scalar(u"SELECT DESPESAS_EXTRAS FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company});
    // Checked before the deletes below, so a missing supplier raises the error while an earlier
    // payable of the order is still in place.
    if (fornecedor.isNull() || fornecedor.toInt() < 1)
        throw Error(u"Fornecedor de despesas extras não informado nos parâmetros gerais."_s);
    const QDateTime data = pedido.FieldByName(u"DATA"_s).AsDateTime();
    const double total = ArredondaValor(desconto, 2);
    // Saving a finalised order again replaces its payable instead of doubling it.
    db.exec(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ? "
            "AND TIPO = 'PV'"_s,
            {company, fornecedor, numero});
    // The instalments are removed before their title and written again after it, so no instalment
    // is left without its title along the way. Both deletes are limited to this supplier and type
    // "PV", so a title with the same number but another type is not touched.
    db.exec(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND "
            "TIPO_TITULO = 'PV'"_s,
            {company, fornecedor, numero});
    // Title and instalment are filled from this one struct, which keeps their total, date and key
    // equal.
    const DespesaDescontoPedido despesa{
        company, fornecedor, numero, pedido.FieldByName(u"COD_DIV"_s).AsInteger(), data, total};
    InsereTituloDespesaDesconto(db, despesa);
    InsereParcelaDespesaDesconto(db, despesa);
}

void InsereTituloDespesaDesconto(db::Database &db, const DespesaDescontoPedido &d)
{
    // Supplier is held as a QVariant and converted here; Cria_despesa has by then made sure it is
    // at least 1. Only the day of the order's date and time is used for the issue date.
    payables::PRC_ERP_INSERE_CP_TITULOS(db, {.PCOD_EMP = d.company,
                                             .PCOD_FORN = d.fornecedor.toInt(),
                                             .PTITULO = d.titulo,
                                             .PTIPO_TITULO = u"PV"_s,
                                             .PCOD_DIV = d.divisao,
                                             .PDT_EMISSAO = d.data.date(),
                                             .PVR_TOTAL = d.total,
                                             .POBS = u"DESCONTO EM ORÇAMENTO"_s,
                                             .PSITUACAO = u"F"_s,
                                             .PFLAG = u"D"_s});
}

void InsereParcelaDespesaDesconto(db::Database &db, const DespesaDescontoPedido &d)
{
    // Due, payment and original due dates are all the order's day, and the instalment carries the
    // whole total, so nothing remains to be paid. PTITULO, PCOD_FORN and PTIPO_TITULO must match
    // the title row, since Cria_despesa finds both rows by them when it replaces the payable.
    payables::PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = d.company,
                                              .PCOD_FORN = d.fornecedor.toInt(),
                                              .PTITULO = d.titulo,
                                              .PTIPO_TITULO = u"PV"_s,
                                              .PPARCELA = 0,
                                              .PVR_PARCELA = d.total,
                                              .PDT_VENCTO = d.data.date(),
                                              .PDT_PAGTO = d.data.date(),
                                              .PDT_VENCTO_ORIG = d.data.date()});
}

} // namespace tarvo::sales
