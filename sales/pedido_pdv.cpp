/*
 * Writes one point-of-sale sale into the order tables, with its items, taxes, payments, stock
 * exits and the accounts it creates. InserePedidoVendaPDV is the way in: it runs escreveVenda
 * under a savepoint or a transaction of its own, and escreveVenda takes the steps in a fixed
 * order, because later ones need the order number, the rows or the totals that earlier ones made.
 * A failing step travels up as FalhaPasso and becomes the text handed to the caller, while a lost
 * race travels as the original exception. RetornaClientePadraoCaixa fills CodClientePadraoCaixa,
 * which escreveVenda reads when it decides on a receivable, so the register's lookup has to come
 * before its sales.
 */
#include "sales/pedido_pdv.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"
#include "payables/despesa_pedido.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"
#include "sales/numeracao_pedido.h"
#include "sales/regras_pedido.h"
#include "stock/stock_rules.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace tarvo::sales {

// Shared by the whole process: it holds the default customer of the register last looked up by
// RetornaClientePadraoCaixa, and 0 until then. escreveVenda makes no receivable for this customer.
int CodClientePadraoCaixa = 0;

namespace {

using namespace Qt::StringLiterals;

// A routine's record columns, in the table's column order, and the field each one fills.
template <class Args> using CampoDe = std::pair<const char *, QVariant Args::*>;

// insereLinha walks this list to build the INSERT. insereCupom, however, fills the arguments one
// by one, so a new column needs an entry here and an assignment there.
const CampoDe<PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args> camposCupom[] = {
    {"NUM_CFE", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PNUM_CFE},
    {"CNPJ_CPF", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PCNPJ_CPF},
    {"CHV_CFE", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PCHV_CFE},
    {"DATA_CFE", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PDATA_CFE},
    {"HORA_CFE", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PHORA_CFE},
    {"VERSAO_XML_CFE", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PVERSAO_XML_CFE},
    {"EMAIL_CONSUMIDOR", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PEMAIL_CONSUMIDOR},
    {"COD_USUARIO", &PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args::PCOD_USUARIO},
};

// Used twice: insereNfce reads the capture's fields by these names, and insereLinha writes the
// table's columns by the same names. A name therefore has to be right on both sides. Every member
// is a QVariant, so a name paired with the wrong member still compiles.
const CampoDe<PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args> camposNfce[] = {
    {"NFCE", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PNFCE},
    {"SERIE", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PSERIE},
    {"CHAVE_ACESSO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PCHAVE_ACESSO},
    {"VR_TOT_PRODUTOS", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PVR_TOT_PRODUTOS},
    {"VR_TOT_DESCONTO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PVR_TOT_DESCONTO},
    {"VR_TOT_NF", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PVR_TOT_NF},
    {"VR_ICMS", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PVR_ICMS},
    {"BC_ICMS", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PBC_ICMS},
    {"VR_PIS", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PVR_PIS},
    {"BC_PIS", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PBC_PIS},
    {"VR_COFINS", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PVR_COFINS},
    {"BC_COFINS", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PBC_COFINS},
    {"VR_TOT_LEI_TRANSP", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PVR_TOT_LEI_TRANSP},
    {"QRCODE", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PQRCODE},
    {"CNF", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PCNF},
    {"TIPO_AMBIENTE", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PTIPO_AMBIENTE},
    {"TIPO_EMISSAO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PTIPO_EMISSAO},
    {"DT_HR_EMISSAO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PDT_HR_EMISSAO},
    {"DT_HR_PROTOCOLO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PDT_HR_PROTOCOLO},
    {"NUMERO_PROTOCOLO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PNUMERO_PROTOCOLO},
    {"COD_RETORNO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PCOD_RETORNO},
    {"MOTIVO_RETORNO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PMOTIVO_RETORNO},
    {"DT_HR_CONTINGENCIA", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PDT_HR_CONTINGENCIA},
    {"JUST_CONTINGENCIA", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PJUST_CONTINGENCIA},
    {"USU_CANCELAMENTO", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PUSU_CANCELAMENTO},
    {"NUM_PROTOCOLO_CANC", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PNUM_PROTOCOLO_CANC},
    {"DT_HR_PROTOCOLO_CANC", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PDT_HR_PROTOCOLO_CANC},
    {"JUST_CANC", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PJUST_CANC},
    {"COD_RETORNO_CANC", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PCOD_RETORNO_CANC},
    {"MOTIVO_RETORNO_CANC", &PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args::PMOTIVO_RETORNO_CANC},
};

// These are the table's names. The capture calls the payment code COD_FORMA, not COD_FORMA_PAGTO,
// which is why insereFormaPagto sets its arguments by hand instead of looping over this list.
const CampoDe<PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args> camposFormaPagto[] = {
    {"SEQ", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PSEQ},
    {"COD_FORMA_PAGTO", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PCOD_FORMA_PAGTO},
    {"VALOR", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PVALOR},
    {"COD_CRED_TEF", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PCOD_CRED_TEF},
    {"FORMA_PAGTO", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PFORMA_PAGTO},
    {"FORMA_PAGTO_POS", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PFORMA_PAGTO_POS},
    {"TIPO_OPERACAO_CARTAO", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PTIPO_OPERACAO_CARTAO},
    {"COD_AUTORIZACAO_CARTAO", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PCOD_AUTORIZACAO_CARTAO},
    {"NSU_CARTAO", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PNSU_CARTAO},
    {"PARCELAS", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PPARCELAS},
    {"BANDEIRA_TEF", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PBANDEIRA_TEF},
    {"COD_BANDEIRA_CARTAO_NFCE", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PCOD_BANDEIRA_CARTAO_NFCE},
    {"REDE_ADQ", &PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args::PREDE_ADQ},
};

// The company is part of this list, unlike in the three above, so the routine passes insereLinha
// no fixed columns.
const CampoDe<PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args> camposInutilizadas[] = {
    {"COD_EMP", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PCOD_EMP},
    {"COD_CAIXA", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PCOD_CAIXA},
    {"COD_DIV", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PCOD_DIV},
    {"NFCE", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PNFCE},
    {"SERIE", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PSERIE},
    {"JUSTIFICATIVA", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PJUSTIFICATIVA},
    {"NUMERO_PROTOCOLO", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PNUMERO_PROTOCOLO},
    {"DT_HR_PROTOCOLO", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PDT_HR_PROTOCOLO},
    {"COD_RETORNO", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PCOD_RETORNO},
    {"MOTIVO_RETORNO", &PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args::PMOTIVO_RETORNO},
};

// The CF-e date as the register files give it: a date, or its text day first or ISO.
QVariant dataCfe(const QVariant &value)
{
    // A missing date is allowed and stays null; only a text that cannot be read as a date is an
    // error.
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value;
    // The time of day is dropped, so the column receives a plain date whichever type the capture
    // used.
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    // The formats are tried in turn and the first valid date wins. "05/03/2024" and "05032024"
    // both give 5 March 2024. Eight digits are read day first only: "20240305" would be day 20 of
    // month 24, which is invalid, so it ends in the error below.
    for (const QString &format : {u"dd/MM/yyyy"_s, u"yyyy-MM-dd"_s, u"ddMMyyyy"_s}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    // An unreadable date stops the write instead of being stored as null, so a wrong capture does
    // not pass for a coupon without a date.
    throw Error(u"Data do CF-e inválida: \"%1\"."_s.arg(text));
}

// One row of `tabela`: the fixed columns, then every field of `campos` as `args` holds it.
template <class Args, std::size_t N>
void insereLinha(db::Database &db, const QString &tabela, QStringList nomes, QVariantList valores,
                 const CampoDe<Args> (&campos)[N], const Args &args)
{
    // Names and values grow in step, because the markers below are matched to the values by
    // position. An argument left null is still named in the INSERT and goes as NULL, so a default
    // declared on the column does not apply. colunasDoRegistro works the other way and leaves null
    // fields out.
    for (const auto &[nome, membro] : campos) {
        nomes << QString::fromLatin1(nome);
        valores << args.*membro;
    }
    QStringList marcas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        marcas << u"?"_s;
    // Only table and column names written in this code are joined into the statement; the values
    // are bound.
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabela, nomes.join(u", "_s),
                                                     marcas.join(u", "_s)),
            valores);
}

// A step of the sale that failed: its text, for the capture to tell.
struct FalhaPasso {
    // The struct does not derive from std::exception. A handler for std::exception, such as the
    // one in passo, therefore lets it through untouched, and the text does not get a second prefix
    // on its way to InserePedidoVendaPDV.
    QString texto;
};

// Runs one writing step; its failure, `prefixo` + the database's message + `sufixo`, stops
// the sale.
void passo(const QString &prefixo, const QString &sufixo, const std::function<void()> &corpo)
{
    try {
        corpo();
    } catch (const std::exception &e) {
        // A lost race goes up as it is: the sale starts over instead of failing.
        if (db::isTransientConflict(e))
            throw;
        // With the prefix "Erro ... [MsgOriginal : " and the suffix "]", a database message "x"
        // becomes "Erro ... [MsgOriginal : x]".
        throw FalhaPasso{prefixo + errorMessage(e) + sufixo};
    }
}

// A field the record set does not have reads as an invalid QVariant, which turns into empty text,
// 0 or 0.0 in the callers. Captures with fewer fields therefore work without a check at each use.
QVariant valor(const db::Dataset &ds, const char *campo)
{
    const db::Field *f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->Value() : QVariant();
}

QString texto(const db::Dataset &ds, const char *campo)
{
    return valor(ds, campo).toString();
}

// Gives 0 for a field that is absent, null or not numeric, so a caller that divides by the result
// has to test it first.
double decimal(const db::Dataset &ds, const char *campo)
{
    return valor(ds, campo).toDouble();
}

// A field the capture lacks is skipped without an error. The record set must already be in edit
// state, as it is between Edit and Post in the callers.
void defineCampo(db::Dataset &ds, const char *campo, const QVariant &v)
{
    if (db::Field *f = ds.FindField(QString::fromLatin1(campo)))
        f->SetValue(v);
}

// The current record's data columns that hold a value, except `excluidas`, with the values of
// `fixos` in place of the record's. Field names come from the capture, so only the table's
// declared columns reach the statement.
void colunasDoRegistro(const QString &tabela, const db::Dataset &ds,
                       const QSet<QString> &excluidas, const QVariantMap &fixos,
                       QStringList &nomes, QVariantList &valores)
{
    // The fixed columns come first, in the map's key order, which is the same for every record.
    // insereRegistros depends on that stable order when it compares column lists. They are not
    // checked against the schema, so the callers have to name real columns.
    for (auto it = fixos.cbegin(); it != fixos.cend(); ++it) {
        nomes << it.key();
        valores << it.value();
    }
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const db::Field &f = ds.Fields(i);
        // The exclusion sets and the keys of `fixos` are in capitals and compared exactly, so the
        // field's name is brought to capitals before the tests.
        const QString nome = f.FieldName().toUpper();
        // A name already in `fixos` must be skipped here or the INSERT would name the column
        // twice. Null fields are left out so that the table's own default can apply, which also
        // means two records of one capture can end up with different column lists.
        if (f.Calculated() || excluidas.contains(nome) || fixos.contains(nome) || f.IsNull() ||
            !db::hasColumn(tabela, nome))
            continue;
        nomes << nome;
        valores << f.Value();
    }
}

// Inserts the current record as colunasDoRegistro gives it.
void insereRegistro(db::Database &db, const QString &tabela, const db::Dataset &ds,
                    const QSet<QString> &excluidas, const QVariantMap &fixos)
{
    QStringList nomes;
    QVariantList valores;
    colunasDoRegistro(tabela, ds, excluidas, fixos, nomes, valores);
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabela, nomes.join(u", "_s),
                                                     db::placeholderList(nomes.size())),
            valores);
}

// Inserts every record of `ds` as insereRegistro does, the n-th (from 1) with `fixosDe(n)`:
// records that fill the same columns, as a sale's items do, go in one statement for a few
// hundred values instead of one each.
void insereRegistros(db::Database &db, const QString &tabela, db::Dataset &ds,
                     const QSet<QString> &excluidas,
                     const std::function<QVariantMap(int n)> &fixosDe)
{
    // One entry per record in both lists, at the same index. All records are collected before the
    // first INSERT, since the size of a batch depends on whether they all fill the same columns.
    QList<QStringList> nomes;
    QList<QVariantList> valores;
    int n = 1;
    for (ds.First(); !ds.Eof(); ds.Next(), ++n) {
        nomes.append(QStringList());
        valores.append(QVariantList());
        colunasDoRegistro(tabela, ds, excluidas, fixosDe(n), nomes.back(), valores.back());
    }
    if (nomes.isEmpty())
        return;
    // One null field in one record is enough to make its list differ. A multi-row INSERT has a
    // single column list, so in that case every record goes in a statement of its own.
    const bool mesmasColunas = std::all_of(nomes.cbegin(), nomes.cend(),
                                           [&](const QStringList &l) { return l == nomes[0]; });
    // With a limit of 300 values and 12 columns, 25 records would go in one statement. The minimum
    // of 1 matters for records wider than the limit: a step of 0 would keep the loop below from
    // advancing. The division relies on the record having at least one column, which the fixed
    // COD_PED and ITEM of the sale's items ensure.
    const qsizetype porComando =
        mesmasColunas ? std::max<qsizetype>(1, db::kValuesPerStatement / nomes[0].size()) : 1;
    for (qsizetype de = 0; de < nomes.size(); de += porComando) {
        // The last batch may be shorter. For 60 records at 25 each, the batches are 0-24, 25-49
        // and 50-59.
        const qsizetype ate = std::min(de + porComando, nomes.size());
        const QString linha = u"("_s + db::placeholderList(nomes[de].size()) + u")"_s;
        QVariantList lote;
        for (qsizetype i = de; i < ate; ++i)
            lote += valores[i];
        db.exec(u"INSERT INTO %1 (%2) VALUES %3"_s.arg(tabela, nomes[de].join(u", "_s),
                                                        QStringList(ate - de, linha).join(u", "_s)),
                lote);
    }
}

// Fields the capture carries for display. They stay out of the INSERT even when the table declares
// a column of the same name, which the schema check in colunasDoRegistro alone would let through.
const QSet<QString> colunasExibicaoPedido = {
    u"RAZAO_SOCIAL"_s, u"NOME_CLI"_s, u"NOME_VEND"_s,          u"CIDADE"_s, u"BAIRRO"_s,
    u"DESC_SIT"_s,     u"VR_COM"_s,   u"APELIDO_TIPO_MOVTO"_s, u"SETOR"_s,
};
const QSet<QString> colunasExibicaoItem = {u"DESCRICAO"_s, u"UNID1"_s, u"UNID2"_s, u"STATUS"_s,
                                           u"SETOR"_s};

// Moves the tax record set to the current item's record; false when it has none.
bool localizaImposto(db::Dataset &impostos, const db::Dataset &itens)
{
    // The search uses the item's number as captured, not the one the order gives it when it is
    // written, because the tax records still carry the captured number. A key that the tax set
    // lacks, or that is null in the item, is left out and the match rests on the remaining ones;
    // with no key left the answer is false.
    QStringList chaves;
    QVariantList valores;
    for (const char *campo : {"COD_EMP", "COD_PED", "ITEM"}) {
        const QVariant v = valor(itens, campo);
        if (!impostos.FindField(QString::fromLatin1(campo)) || v.isNull())
            continue;
        chaves << QString::fromLatin1(campo);
        valores << v;
    }
    return !chaves.isEmpty() && impostos.Locate(chaves.join(u';'), valores);
}

// The customer's last price of each item's product. Products that come once go in one upsert
// (one statement a few hundred values); a sale naming a product twice has its items written one
// after the other, so the later one's price stands and the earlier one's becomes the former.
void gravaUltimosPrecos(db::Database &db, int cliente, db::Dataset &itens)
{
    QList<QVariantList> linhas;
    QSet<int> produtos;
    bool repetido = false;
    // Read once, so every row of the sale carries the same moment.
    const QDateTime agora = db.serverDateTime();
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // The product code is kept as text in the capture; blanks are trimmed before the
        // conversion, and a code that is not a number becomes 0.
        const int produto = texto(itens, "COD_PROD").trimmed().toInt();
        repetido = repetido || produtos.contains(produto);
        produtos.insert(produto);
        linhas.append({cliente, produto, ArredondaValor(decimal(itens, "VR_UNIT"), 2), agora,
                       decimal(itens, "QTD")});
    }
    // PostgreSQL refuses an upsert that would touch the same row twice in one statement, hence one
    // row at a time when a product repeats. The 5 is the number of bound values per row and must
    // follow any change to the marker group below; VR_ANTER is a literal 0 and does not count.
    const qsizetype porComando = repetido ? 1 : db::kValuesPerStatement / 5;
    for (qsizetype de = 0; de < linhas.size(); de += porComando) {
        const qsizetype ate = std::min(de + porComando, linhas.size());
        QVariantList valores;
        for (qsizetype i = de; i < ate; ++i)
            valores += linhas[i];
        // The right-hand sides see the row as it was before the update, so VR_ANTER receives the
        // old price whatever the order of the assignments. A product last sold at 10 and now at 12
        // ends with VR_VENDA 12 and VR_ANTER 10; on a first sale VR_ANTER is 0.
        db.exec(u"INSERT INTO PV_ULTPRECO (COD_CLI, COD_PROD, VR_VENDA, VR_ANTER, DATA, QTD) "
                "VALUES "_s +
                    QStringList(ate - de, u"(?, ?, ?, 0, ?, ?)"_s).join(u", "_s) +
                    u" ON CONFLICT (COD_CLI, COD_PROD) DO UPDATE SET "
                    "VR_ANTER = PV_ULTPRECO.VR_VENDA, VR_VENDA = EXCLUDED.VR_VENDA, "
                    "DATA = EXCLUDED.DATA, QTD = EXCLUDED.QTD"_s,
                valores);
    }
}

void insereCupom(db::Database &db, const db::Dataset &cupom, int empresa, int filial, int pedido)
{
    const bool temCfe = !texto(cupom, "NUM_CFE").trimmed().isEmpty();
    const QString email = texto(cupom, "EMAIL_CONSUMIDOR").trimmed();
    const int usuario = valor(cupom, "COD_USUARIO").toInt();
    // The row is written only when there is something to keep: a CF-e number, a consumer e-mail or
    // a user code above 0. Any one of the three is enough.
    if (!temCfe && email.isEmpty() && usuario < 1)
        return;
    PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args args;
    args.PCOD_EMP = empresa;
    args.PCOD_DIV = filial;
    args.PCOD_PED = pedido;
    // The CF-e fields go together or not at all. Without a CF-e number the others are ignored even
    // if the capture filled them, while the e-mail and the user below are judged on their own.
    if (temCfe) {
        args.PNUM_CFE = valor(cupom, "NUM_CFE");
        args.PCNPJ_CPF = valor(cupom, "CNPJ_CPF");
        args.PCHV_CFE = valor(cupom, "CHV_CFE");
        args.PDATA_CFE = valor(cupom, "DATA_CFE");
        args.PHORA_CFE = valor(cupom, "HORA_CFE");
        args.PVERSAO_XML_CFE = valor(cupom, "VERSAO_XML_CFE");
    }
    if (!email.isEmpty())
        args.PEMAIL_CONSUMIDOR = email;
    if (usuario > 0)
        args.PCOD_USUARIO = usuario;
    PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM(db, args);
}

void insereNfce(db::Database &db, const db::Dataset &nfce, int empresa, int pedido)
{
    PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args args;
    args.PCOD_EMP = empresa;
    args.PCOD_PED = pedido;
    // The justification decides for both contingency fields, and the cancelling user decides for
    // all cancellation fields. Without them, dates or codes left in the capture are not copied to
    // the order.
    const bool contingencia = !texto(nfce, "JUST_CONTINGENCIA").trimmed().isEmpty();
    const bool cancelada = !texto(nfce, "USU_CANCELAMENTO").trimmed().isEmpty();
    const QSet<QString> deContingencia = {u"DT_HR_CONTINGENCIA"_s, u"JUST_CONTINGENCIA"_s};
    for (const auto &[campo, membro] : camposNfce) {
        const QString nome = QString::fromLatin1(campo);
        if (deContingencia.contains(nome) && !contingencia)
            continue;
        // USU_CANCELAMENTO has to be named because it does not end in "_CANC"; the other
        // cancellation columns are caught by that ending. A new one must follow it or be added
        // here, otherwise it is copied for notes that were not cancelled.
        const bool deCancelamento = nome == u"USU_CANCELAMENTO"_s || nome.endsWith(u"_CANC"_s);
        if (deCancelamento && !cancelada)
            continue;
        args.*membro = valor(nfce, campo);
    }
    PRC_ERP_INSERE_PV_PEDIDO_NFCE(db, args);
}

void insereFormaPagto(db::Database &db, const db::Dataset &formas, int empresa, int pedido)
{
    using Args = PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args;
    Args args;
    args.PCOD_EMP = empresa;
    args.PCOD_PED = pedido;
    args.PSEQ = valor(formas, "SEQ");
    args.PCOD_FORMA_PAGTO = valor(formas, "COD_FORMA");
    args.PVALOR = valor(formas, "VALOR");
    // These are stored without surrounding blanks, and a blank one leaves its argument unset.
    const std::pair<const char *, QVariant Args::*> aparados[] = {
        {"COD_CRED_TEF", &Args::PCOD_CRED_TEF},
        {"COD_AUTORIZACAO_CARTAO", &Args::PCOD_AUTORIZACAO_CARTAO},
        {"NSU_CARTAO", &Args::PNSU_CARTAO}};
    for (const auto &[campo, membro] : aparados) {
        const QString t = texto(formas, campo).trimmed();
        if (!t.isEmpty())
            args.*membro = t;
    }
    // Here the trim serves only to see whether there is any text; what is stored is the field as
    // captured, blanks included.
    const std::pair<const char *, QVariant Args::*> textos[] = {
        {"BANDEIRA_TEF", &Args::PBANDEIRA_TEF},
        {"COD_BANDEIRA_CARTAO_NFCE", &Args::PCOD_BANDEIRA_CARTAO_NFCE},
        {"REDE_ADQ", &Args::PREDE_ADQ}};
    for (const auto &[campo, membro] : textos) {
        if (!texto(formas, campo).trimmed().isEmpty())
            args.*membro = texto(formas, campo);
    }
    // Zero and negative numbers count as not informed and leave the argument unset.
    const std::pair<const char *, QVariant Args::*> numeros[] = {
        {"FORMA_PAGTO", &Args::PFORMA_PAGTO},
        {"TIPO_OPERACAO_CARTAO", &Args::PTIPO_OPERACAO_CARTAO},
        {"PARCELAS", &Args::PPARCELAS}};
    for (const auto &[campo, membro] : numeros) {
        const int n = valor(formas, campo).toInt();
        if (n > 0)
            args.*membro = n;
    }
    PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV(db, args);
}

// Spreads the coupon's discount over the order's items by each item's share of the sale.
void espalhaDesconto(db::Database &db, int empresa, int pedido, double descontoPedido,
                     double totalVenda, int tipoArredondamento)
{
    // Reads the stored items, so it must run after they are inserted. It replaces each item's
    // DESCONTO with the amount per unit, which is why the share is divided by the quantity.
    QSqlQuery q = db.exec(u"SELECT ITEM, VR_TOTAL, QTD FROM PV_PED_ITEM WHERE COD_EMP = ? AND "
                          "COD_PED = ? ORDER BY ITEM"_s,
                          {empresa, pedido});
    struct Linha {
        int item;
        double desconto;
    };
    // The updates wait in this list until the SELECT has been read to its end, so no row is
    // changed while the query is still being walked.
    QList<Linha> linhas;
    while (q.next()) {
        const double total = q.value(1).toDouble();
        const double qtd = q.value(2).toDouble();
        // A discount of 10 on a sale of 200 gives an item with total 50 and quantity 2 a share of
        // 10 * (50 / 200) = 2.50, or 1.25 per unit. A sale total or quantity of 0 gives 0 instead
        // of a division by zero.
        const double desconto = totalVenda == 0 || qtd == 0
                                    ? 0
                                    : ArredondaPorTipo(4, tipoArredondamento,
                                                       descontoPedido * (total / totalVenda) / qtd);
        linhas.append({q.value(0).toInt(), desconto});
    }
    for (const Linha &l : linhas)
        db.exec(u"UPDATE PV_PED_ITEM SET DESCONTO = ? WHERE COD_EMP = ? AND COD_PED = ? AND "
                "ITEM = ?"_s,
                {l.desconto, empresa, pedido, l.item});
}

// Layout 0: the order's value must be the one of its items that were not cancelled. The order's
// value and its items come in one read, the order's row first.
void conferePedido(db::Database &db, int empresa, int pedido, int tipoArredondamento)
{
    // The first column tells the two kinds of row apart, 0 for the order and 1 for an item, and
    // the ORDER BY relies on it to bring the order's row first. Both halves need the same number
    // of columns, so the unused positions hold zeros.
    const db::RowSet linhas = db.rows(
        u"SELECT 0, 0, VR_PEDIDO, 0, 0, 0 FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ? "
        "UNION ALL SELECT 1, ITEM, 0, VR_UNIT, DESCONTO, QTD FROM PV_PED_ITEM WHERE "
        "COD_EMP = ? AND COD_PED = ? AND CANCELADO = 'N' ORDER BY 1, 2"_s,
        {empresa, pedido, empresa, pedido});
    double soma = 0;
    double gravado = 0;
    for (const QVariantList &l : linhas.rows) {
        if (l[0].toInt() == 0)
            gravado = l[2].toDouble();
        else
            soma += (l[3].toDouble() - l[4].toDouble()) * l[5].toDouble();
    }
    // The rounding is done once, on the whole sum, whereas somaItens rounds item by item. Three
    // items of 1 x 0.334, with ordinary rounding, give 0.33 each and 0.99 there, but 1.002 and so
    // 1.00 here; the stored value is then changed to 1.00.
    const double itens = ArredondaPorTipo(2, tipoArredondamento, soma);
    // Compared in cents, so the noise of binary fractions does not cause an UPDATE.
    if (EmCentavos(gravado) != EmCentavos(itens))
        db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {itens, empresa, pedido});
}

void geraTituloReceber(db::Database &db, db::Dataset &pedido, int empresa, int numero)
{
    // The payment condition comes from the customer's record and replaces the one in the capture,
    // because the same condition has to reach both the order's record and the two queries below.
    const QVariant cpg = db.scalar(u"SELECT CPG FROM TCLIENTES WHERE "_s + db::customerByKey(db),
                                   {empresa, valor(pedido, "COD_CLI")});
    pedido.Edit();
    defineCampo(pedido, "COD_PED", numero);
    defineCampo(pedido, "COD_PAGTO", cpg);
    pedido.Post();
    db::Dataset condicao(&db);
    // A customer without CPG gives a null parameter, and since nothing equals NULL in SQL, both
    // this query and the one for the instalments come back empty.
    condicao.setSql(u"SELECT * FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s);
    condicao.setParams({empresa, cpg});
    condicao.Open();
    db::Dataset parcelas(&db);
    parcelas.setSql(u"SELECT * FROM TCPG_ITENS WHERE COD_EMP = ? AND COD_PAGTO = ? "
                    "ORDER BY PARCELA"_s);
    parcelas.setParams({empresa, cpg});
    parcelas.Open();
    receivables::Tdm_crp crp(db);
    crp.DataModuleCreate();
    receivables::GeraTituloReceberPedido(crp, pedido, condicao, parcelas, u"N"_s, 0);
}

void geraDespesaDesconto(db::Database &db, db::Dataset &pedido, int empresa)
{
    db::Dataset parametros(&db);
    parametros.setSql(u"SELECT * FROM TPARAMETROS WHERE COD_EMP = ?"_s);
    parametros.setParams({empresa});
    parametros.Open();
    payables::GeraDespesaDescontoOrcamento(db, pedido, parametros);
}

QString apelidoUsuario()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return usuario.nickname;
}

// The sale's totals from its items, as the register's rounding makes them.
struct TotaisVenda {
    // Net of the items' own discounts, so gravaMestre subtracts only a discount given on the whole
    // coupon.
    double venda = 0;
    double custo = 0;
    double desconto = 0;
    double comissao = 0;
};

// Rounds each item first and then the running sum again, which keeps binary residue from building
// up over a long sale. It moves the cursor of `itens` to the end, so a caller cannot count on the
// current record afterwards.
TotaisVenda somaItens(db::Dataset &itens, int tipo)
{
    TotaisVenda t;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // Worked through with quantity 3, price 10, discount 1, cost 6 and commission 5: the net
        // unit is 9, so the sale grows by 27, the cost by 18, the discount by 3 and the commission
        // by 5 * 3 * 9 / 100 = 1.35. DESCONTO is thus an amount per unit and COMISSAO a
        // percentage.
        const double qtd = decimal(itens, "QTD");
        const double unitario = decimal(itens, "VR_UNIT");
        const double desconto = decimal(itens, "DESCONTO");
        const double liquido = unitario - desconto;
        t.venda = ArredondaValor(t.venda + ArredondaPorTipo(2, tipo, qtd * liquido), 2);
        t.custo =
            ArredondaValor(t.custo + ArredondaPorTipo(2, tipo, qtd * decimal(itens, "VR_CUSTO")), 2);
        t.desconto = ArredondaValor(t.desconto + ArredondaPorTipo(4, tipo, qtd * desconto), 4);
        t.comissao = ArredondaValor(
            t.comissao +
                ArredondaPorTipo(2, tipo, decimal(itens, "COMISSAO") * qtd * liquido / 100),
            2);
    }
    return t;
}

// The order's number from the company's counter; a failure stops the sale, whose transaction
// or savepoint then goes back whole.
int numeroDoPedido(db::Database &db, int empresa)
{
    int numero = 0;
    try {
        numero = SP_ERP_GETPROXNUMPEDVENDA(db, empresa).PPEDNUM;
    } catch (const std::exception &e) {
        throw FalhaPasso{u"Erro ao Gerar Número do Pedido de Venda [MsgOriginal : "_s +
                         errorMessage(e) + u"]"_s};
    }
    // The counter can also answer without raising an error; a number below 1 is treated as a
    // failure, so no order is written under it.
    if (numero < 1)
        throw FalhaPasso{u"Erro ao Gerar Número do Pedido de Venda"_s};
    return numero;
}

// The stock exits of the items not cancelled, one after the other in the items' order.
void baixaEstoque(db::Database &db, db::Dataset &itens, int empresa, int filial, int numero,
                  const QString &tipoBaixa)
{
    const QString usuario = apelidoUsuario();
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // The same test as in escreveVenda when it locks the stock rows. The two must stay alike,
        // or a product could be moved without its row having been locked in order.
        if (texto(itens, "CANCELADO").trimmed() == u"S"_s)
            continue;
        try {
            stock::MovimentaEstoque(
                db, empresa, filial, texto(itens, "COD_PROD").trimmed().toInt(),
                texto(itens, "UNID"), u"S"_s, decimal(itens, "QTD"),
                u"Faturamento pelo PDV pedido de venda %1 filial %2"_s.arg(numero).arg(filial),
                usuario, tipoBaixa, u"N"_s, u"S"_s);
        } catch (const std::exception &e) {
            // The same rule as in passo: the conflict keeps its type so that the sale can be run
            // again. Other failures carry the stock routine's message alone, without a prefix.
            if (db::isTransientConflict(e))
                throw;
            throw FalhaPasso{errorMessage(e)};
        }
    }
}

// The order's rows after its master and items: coupon data, NFC-e, address and payments.
void gravaComplementos(db::Database &db, VendaPDV &venda, const CaixaPDV &caixa, int empresa,
                       int filial, int numero)
{
    // Coupon, NFC-e and payments are optional parts of the sale: a null pointer or a closed record
    // set means the part does not exist and is skipped. The coupon and the NFC-e are written from
    // their current record, the payments from all of theirs.
    if (venda.cupom && venda.cupom->Active() && !venda.cupom->IsEmpty()) {
        passo(u"Erro ao inserir informações auxiliares do cupom! (CFe, dados do consumidor, "
              "dados adicionais da venda)\nMsg.Original: "_s,
              {}, [&] { insereCupom(db, *venda.cupom, empresa, filial, numero); });
    }
    if (venda.nfce && venda.nfce->Active() && caixa.layout == 2 && !venda.nfce->IsEmpty()) {
        passo(u"Erro ao inserir dados referentes a emissão de NFC-e!\nMsg.Original: "_s, {},
              [&] { insereNfce(db, *venda.nfce, empresa, numero); });
    }
    if (!caixa.cep.trimmed().isEmpty()) {
        passo(u"Erro ao inserir informações do CEP do pedido! Msg.Original: "_s, {}, [&] {
            db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, CEP) "
                    "VALUES (?, ?, ?, ?)"_s,
                    {empresa, numero, u"PEDIDO GERADO VIA ZORBEL"_s, caixa.cep});
        });
    }
    if (venda.formas && venda.formas->Active()) {
        db::Dataset &formas = *venda.formas;
        // Each payment is a step of its own. A failure in the second one still undoes the first,
        // since they share the sale's transaction or savepoint.
        for (formas.First(); !formas.Eof(); formas.Next()) {
            passo(u"Erro ao inserir as formas de pagamento do pedido! Msg.Original: "_s, {},
                  [&] { insereFormaPagto(db, formas, empresa, numero); });
        }
    }
}

// The order's master row with its totals, which come from the items in hand: the master is
// written once, not written and then updated.
void gravaMestre(db::Database &db, VendaPDV &venda, int numero, const TotaisVenda &t)
{
    const double descontoPedido = decimal(*venda.pedido, "VR_DESC");
    QVariantMap fixos{{u"COD_PED"_s, numero},
                      {u"VR_CUSTO"_s, t.custo},
                      {u"VR_COMISSAO"_s, t.comissao}};
    // With a discount on the whole coupon, VR_DESC keeps the captured amount and is taken off
    // here: items worth 100 and a discount of 10 give VR_PEDIDO 90. Otherwise the items' sum is
    // already net, and VR_DESC becomes the sum of their discounts.
    if (venda.descontoTotal) {
        fixos.insert(u"VR_PEDIDO"_s, ArredondaValor(t.venda - descontoPedido, 2));
    } else {
        fixos.insert(u"VR_PEDIDO"_s, t.venda);
        fixos.insert(u"VR_DESC"_s, t.desconto);
    }
    passo(u"Erro ao Gravar o Mestre do Pedido de Venda [MsgOriginal : "_s, u"]"_s, [&] {
        try {
            insereRegistro(db, u"PV_PEDIDO"_s, *venda.pedido, colunasExibicaoPedido, fixos);
        } catch (const std::exception &e) {
            // Recorded before the exception is turned into text, because afterwards its kind can
            // no longer be told. The caller reads `duplicada` to tell a repeated key from other
            // failures.
            venda.duplicada = db::isUniqueViolation(e);
            throw;
        }
    });
}

// Expects an open transaction or savepoint, since it undoes nothing itself and leaves by exception
// at the first failure. The record sets' cursors are moved by the steps, so each loop starts again
// with First.
void escreveVenda(db::Database &db, VendaPDV &venda, const CaixaPDV &caixa)
{
    db::Dataset &pedido = *venda.pedido;
    db::Dataset &itens = *venda.itens;
    const int tipo = caixa.tipoArredondamento;
    const int empresa = valor(pedido, "COD_EMP").toInt();
    const int filial = valor(pedido, "COD_DIV").toInt();
    const int cliente = valor(pedido, "COD_CLI").toInt();
    // Only a finalized sale locks and moves stock and creates the receivable and the discount
    // expense; any other is stored as an order with its rows and prices.
    const bool finalizado = texto(pedido, "SITUACAO").trimmed() == u"F"_s;
    const bool comImpostos = (caixa.layout == 1 || caixa.layout == 2) && venda.impostos &&
                             venda.impostos->Active() && !venda.impostos->IsEmpty();

    // The stock rows of the items that move, in code order, before the sale takes its number or
    // moves any: a register selling the same products in another order waits instead of
    // deadlocking.
    if (finalizado) {
        QList<int> produtos;
        for (itens.First(); !itens.Eof(); itens.Next())
            if (texto(itens, "CANCELADO").trimmed() != u"S"_s)
                produtos << texto(itens, "COD_PROD").trimmed().toInt();
        stock::lockStockRows(db, empresa, produtos);
    }
    // Taken before the first row is written because the master, items, taxes and complements all
    // carry it.
    const int numero = numeroDoPedido(db, empresa);
    const TotaisVenda totais = somaItens(itens, tipo);
    gravaMestre(db, venda, numero, totais);
    passo(u"Erro ao Gravar o Itens do Pedido de Venda [MsgOriginal : "_s, u"]"_s, [&] {
        insereRegistros(db, u"PV_PED_ITEM"_s, itens, colunasExibicaoItem, [&](int n) {
            // Items are numbered again from 1 by their position, in place of the captured number:
            // captured items 1, 3 and 4 become 1, 2 and 3.
            return QVariantMap{{u"COD_PED"_s, numero}, {u"ITEM"_s, n}};
        });
    });
    if (comImpostos) {
        // Counts exactly as the item insertion above does, including items without a tax record,
        // so a tax row gets the number of the item it belongs to. Both loops have to walk the same
        // record set in the same order.
        int n = 1;
        for (itens.First(); !itens.Eof(); itens.Next(), ++n) {
            passo(u"Erro ao gravar os impostos do pedido! Msg.Original: "_s, {}, [&] {
                if (localizaImposto(*venda.impostos, itens))
                    insereRegistro(db, u"PV_PED_ITEM_IMPOSTO"_s, *venda.impostos, {},
                                   {{u"COD_PED"_s, numero}, {u"ITEM"_s, n}});
            });
        }
    }
    // The last price is kept per customer, so a sale with customer 0 has no row to write it to.
    if (cliente != 0) {
        passo(u"Erro ao Gravar Ultimo Preco de Venda [MsgOriginal : "_s, u"]"_s,
              [&] { gravaUltimosPrecos(db, cliente, itens); });
    }
    if (finalizado)
        baixaEstoque(db, itens, empresa, filial, numero, caixa.tipoBaixa);
    gravaComplementos(db, venda, caixa, empresa, filial, numero);

    const double descontoPedido = decimal(pedido, "VR_DESC");
    // Runs after the items are in the table and before conferePedido, which adds them up again
    // with the discounts set here.
    if (venda.descontoTotal && caixa.versao.trimmed().isEmpty()) {
        passo(u"Erro ao Atualizar Valores de Desconto [MsgOriginal : "_s, u"]"_s,
              [&] { espalhaDesconto(db, empresa, numero, descontoPedido, totais.venda, tipo); });
    }

    // The capture takes the number and the totals only now, for the receivable and the expense
    // below, which are made from this record. VR_DESC is overwritten only when it was computed
    // from the items, so a second run after a lost race finds a captured coupon discount intact
    // and reaches the same totals.
    pedido.Edit();
    defineCampo(pedido, "COD_PED", numero);
    defineCampo(pedido, "VR_PEDIDO", ArredondaPorTipo(2, tipo, totais.venda));
    defineCampo(pedido, "VR_CUSTO", totais.custo);
    defineCampo(pedido, "VR_COMISSAO", totais.comissao);
    if (!venda.descontoTotal)
        defineCampo(pedido, "VR_DESC", totais.desconto);
    pedido.Post();

    if (caixa.layout == 0) {
        passo(u"Erro ao Atualizar Valores Totais do Pedido [MsgOriginal : "_s, u"]"_s,
              [&] { conferePedido(db, empresa, numero, tipo); });
    }

    if (!finalizado)
        return;
    // A sale without a customer has no one to owe it.
    if (cliente != 0 && cliente != CodClientePadraoCaixa && cliente != 999999) {
        passo(u"Erro ao Gerar Contas a Receber [MsgOriginal : "_s, u"]"_s,
              [&] { geraTituloReceber(db, pedido, empresa, numero); });
    }
    // The discount is read from the record after the update above, so it may be the sum of the
    // items' discounts. "SEMGERVDA" is the same text that RetornaClientePadraoCaixa can return as
    // its marker, and it suppresses the expense.
    if (decimal(pedido, "VR_DESC") > 0 && texto(pedido, "AUTORIZACAO") != u"SEMGERVDA"_s) {
        passo(u"Erro ao Gerar Conta de Despesa para Desconto [MsgOriginal : "_s, u"]"_s,
              [&] { geraDespesaDesconto(db, pedido, empresa); });
    }
}

} // namespace

// On success the query is left open on the register's row for the caller to read more from it. On
// failure it returns false with the text in `falha`, an empty `tipoBaixa` and `tipoArredondamento`
// as it came in.
bool ConsultaDetalhesCaixaPDV(int company, int registerCode, db::Dataset &query, QString &tipoBaixa,
                              int &tipoArredondamento, QString &falha)
{
    tipoBaixa.clear();
    falha.clear();
    const QString codigo = QString::number(registerCode);
    try {
        if (!query.database())
            throw Error(u"Consulta sem conexão com o banco de dados."_s);
        db::Database &db = *query.database();
        // In PostgreSQL a failed statement makes the rest of its transaction unusable. Inside a
        // caller's transaction the savepoint confines the failure to this lookup, so the caller
        // can go on after a false.
        std::optional<db::Savepoint> savepoint;
        if (db.inTransaction())
            savepoint.emplace(db);
        query.Close();
        query.setSql(u"SELECT MODIMPECF, FORMA_DE_CALCULO FROM PV_CAIXAS WHERE COD_EMP = ? AND "
                     "COD_CAIXA = ?"_s);
        query.setParams({company, registerCode});
        query.Open();
        if (savepoint)
            savepoint->release();
    } catch (const std::exception &e) {
        falha = u"ERRO ao pesquisar detalhes do caixa "_s + codigo + u"!\nMsg.Original: "_s +
                errorMessage(e);
        return false;
    }
    // "0" gives "0" and "3" gives "1"; everything else gives "2", including an empty model and a
    // register that was not found.
    const QString modelo = query.IsEmpty() ? QString() : texto(query, "MODIMPECF").trimmed();
    if (modelo == u"0"_s)
        tipoBaixa = u"0"_s;
    else if (modelo == u"3"_s)
        tipoBaixa = u"1"_s;
    else
        tipoBaixa = u"2"_s;
    // An unknown register, like a null column, gives rounding type 0 and still counts as success.
    tipoArredondamento = query.IsEmpty() ? 0 : valor(query, "FORMA_DE_CALCULO").toInt();
    return true;
}

void RetornaClientePadraoCaixa(db::Database &db, int company, int registerCode, QString &marker)
{
    // Replaced on every call. An unknown register or a null CLI_PDR gives 0, so the previous
    // register's customer does not linger.
    CodClientePadraoCaixa =
        db.scalar(u"SELECT CLI_PDR FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
                  {company, registerCode})
            .toInt();
    if (CodClientePadraoCaixa == 0) {
        marker.clear();
        return;
    }
    QSqlQuery q =
        db.exec(u"SELECT CLIGERCR, CLIGERVDA FROM TCLIENTES WHERE "_s + db::customerByKey(db),
                {company, CodClientePadraoCaixa});
    // When the customer does not exist, and also when neither flag is 'N', `marker` keeps the text
    // the caller passed in. It is cleared only when the register has no default customer.
    if (!q.next())
        return;
    if (q.value(0).toString().trimmed() == u"N"_s)
        marker = u"SEMTITCR"_s;
    // Tested last, so it wins: with both flags at 'N' the marker is "SEMGERVDA", not "SEMTITCR".
    if (q.value(1).toString().trimmed() == u"N"_s)
        marker = u"SEMGERVDA"_s;
}

// Returns empty text when there was no error and the failure's text otherwise; no std::exception
// leaves it. A sale without items also returns empty, with nothing written.
QString InserePedidoVendaPDV(db::Database &db, VendaPDV &venda, const CaixaPDV &caixa)
{
    // Cleared first because the same sale object may be sent again after a failed attempt.
    venda.duplicada = false;
    if (!venda.pedido || !venda.itens || !venda.itens->Active() || venda.itens->IsEmpty())
        return {};
    // One sale, all or nothing: a savepoint inside the caller's transaction, else our own, run
    // again from its start when it lost a race with another register.
    try {
        // Inside the caller's transaction there is a single attempt: a lost race is reported as
        // text, and starting over is left to whoever owns the transaction.
        if (db.inTransaction()) {
            db::Savepoint savepoint(db);
            escreveVenda(db, venda, caixa);
            savepoint.release();
        } else {
            // The transaction is created inside the lambda so that each attempt has a fresh one. A
            // repeated run goes through escreveVenda from the start, with the stock locks and the
            // order number taken again.
            db::runWithRetries(db, [&] {
                db::Transaction transacao(db);
                escreveVenda(db, venda, caixa);
                transacao.commit();
            });
        }
    } catch (const FalhaPasso &falha) {
        // By now the exception has left the savepoint or the transaction without release or
        // commit, so none of the sale's steps stand.
        return falha.texto;
    } catch (const std::exception &e) {
        return errorMessage(e);
    }
    return {};
}

// Stops at the first record that fails, and the ones before it are kept: if the second of three
// fails, the first stays written and the third is not tried.
bool InsereInutilizacaoNFCe(db::Database &db, QString &error, db::Dataset &inutilizadas)
{
    error.clear();
    for (inutilizadas.First(); !inutilizadas.Eof(); inutilizadas.Next()) {
        try {
            // One savepoint per record when the caller has a transaction open, so a failing record
            // does not take the earlier ones or the caller's work with it.
            std::optional<db::Savepoint> savepoint;
            if (db.inTransaction())
                savepoint.emplace(db);
            PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args args;
            for (const auto &[campo, membro] : camposInutilizadas)
                args.*membro = valor(inutilizadas, campo);
            PRC_ERP_INSERE_NFCES_INUTILIZADAS(db, args);
            if (savepoint)
                savepoint->release();
        } catch (const std::exception &e) {
            error = u"ERRO ao inserir registro de inutilização de NFCe!\n Msg.Original: "_s +
                    errorMessage(e);
            return false;
        }
    }
    return true;
}

void PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM(db::Database &db,
                                        const PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args &args)
{
    // escreveVenda reaches this routine, like the NFC-e and payment ones below, with its own
    // transaction already open, so `tx` is then opened inside that one.
    db::Transaction tx(db);
    PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args linha = args;
    // Converted in a copy, as the arguments are const. An unreadable date throws here, before the
    // INSERT is sent.
    linha.PDATA_CFE = dataCfe(args.PDATA_CFE);
    insereLinha(db, u"PV_PEDIDO_AUX_CUPOM"_s, {u"COD_EMP"_s, u"COD_DIV"_s, u"COD_PED"_s},
                {args.PCOD_EMP, args.PCOD_DIV, args.PCOD_PED}, camposCupom, linha);
    tx.commit();
}

void PRC_ERP_INSERE_PV_PEDIDO_NFCE(db::Database &db, const PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args &args)
{
    db::Transaction tx(db);
    insereLinha(db, u"PV_PEDIDO_NFCE"_s, {u"COD_EMP"_s, u"COD_PED"_s},
                {args.PCOD_EMP, args.PCOD_PED}, camposNfce, args);
    tx.commit();
}

void PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV(
    db::Database &db, const PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args &args)
{
    db::Transaction tx(db);
    // The key columns are passed apart because camposFormaPagto starts at SEQ; names and values
    // must stay in the same order.
    insereLinha(db, u"PV_PEDIDO_FORMA_PAGTO_PDV"_s, {u"COD_EMP"_s, u"COD_PED"_s},
                {args.PCOD_EMP, args.PCOD_PED}, camposFormaPagto, args);
    tx.commit();
}

void PRC_ERP_INSERE_NFCES_INUTILIZADAS(db::Database &db,
                                       const PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args &args)
{
    db::Transaction tx(db);
    // No fixed columns: camposInutilizadas already holds the company, register and branch with the
    // rest.
    insereLinha(db, u"PV_NFCES_INUTILIZADAS"_s, {}, {}, camposInutilizadas, args);
    tx.commit();
}

} // namespace tarvo::sales
