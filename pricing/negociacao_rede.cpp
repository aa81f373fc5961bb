/*
 * Runs price negotiations that a network (rede) of customers shares: it searches and loads them
 * into datasets, looks up products and customers to add, checks the lists, and saves or deletes
 * the result. A negotiation is one header row plus a customer list and a product list, and its
 * effect is the cross product of the two lists, one VD_CLIENTEPRECO row per pair. Both save and
 * delete go through precoRede to SP_ERP_NEGOCPRECO_REDE, which writes or removes one such row and
 * refuses to overwrite a price without a network. The Prepara functions must run before
 * CarregaItensRede, because they set the SQL that its parameters fill. List edits stay cached in
 * the datasets until GravaNegociacaoRede applies them inside its transaction, with audit records.
 */
#include "pricing/negociacao_rede.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "pricing/price_formation.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <memory>

namespace tarvo::pricing {

using db::Dataset;
using db::DatasetState;

namespace {

// Messages and captions here carry accented Portuguese text, so the bytes are read as UTF-8. Field
// names go through fromLatin1 instead, which is enough because they are plain ASCII.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Goes with each audit record written here, so saves and deletes are logged under the same routine
// name.
const QString kRotina = QStringLiteral("UF_frmNegociacaoRede");

db::Field &campo(Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// Runs one step and rethrows a std::exception as Error with the step's message in front. Steps can
// nest, and then the prefixes add up: a failed log write inside the customer step reads "Erro ao
// salvar cliente! Msg.Original: Erro ao salvar log de alterações! Msg.Original: ..." followed by
// the cause. Anything not derived from std::exception passes through unchanged.
template <typename Step> void etapa(const char *mensagem, Step step)
{
    try {
        step();
    } catch (const std::exception &e) {
        throw Error(S(mensagem) + errorMessage(e));
    }
}

bool editando(const Dataset &d)
{
    return d.State() == DatasetState::Edit || d.State() == DatasetState::Insert;
}

// Commits a row the user is still editing. A closed dataset or one that is merely browsing is left
// alone, so callers need not check the state first.
void postaPendente(Dataset &d)
{
    if (d.Active() && editando(d))
        d.Post();
}

// Fields are looked up with FindField and skipped when absent, so a caption for a column the query
// doesn't return is no error. campo has no such test and suits fields that must exist.
void rotulos(Dataset &d, const QList<QPair<const char *, const char *>> &titulos)
{
    for (const auto &[nome, titulo] : titulos)
        if (db::Field *f = d.FindField(QString::fromLatin1(nome)))
            f->SetDisplayLabel(S(titulo));
}

void formatoMoeda(Dataset &d, const QStringList &nomes)
{
    for (const QString &nome : nomes)
        if (db::Field *f = d.FindField(nome))
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// The (customer, product) pairs stored for the negotiation.
QSet<QPair<int, int>> paresGravados(db::Database &db, int empresa, int rede)
{
    QSet<QPair<int, int>> pares;
    // The join has no condition between customer and product beyond the shared negotiation, so it
    // yields the full cross product: 2 customers and 3 products give 6 pairs. If either list is
    // empty there are no pairs. It reads the database, not the datasets, so unsaved list edits
    // don't show here.
    QSqlQuery q = db.exec(QStringLiteral("SELECT C.COD_CLI, P.COD_PROD FROM"
                                         " VD_NEGOCPRECO_REDE_CLIENTE C JOIN"
                                         " VD_NEGOCPRECO_REDE_PRODUTO P ON P.COD_EMP = C.COD_EMP"
                                         " AND P.COD_REDE = C.COD_REDE WHERE C.COD_EMP = ? AND"
                                         " C.COD_REDE = ?"),
                          {empresa, rede});
    while (q.next())
        pares.insert({q.value(0).toInt(), q.value(1).toInt()});
    return pares;
}

// Adapts dataset values to the routine's arguments. A null QVariant becomes an empty optional
// instead of 0.0, so an unknown profit or commission reaches the table as NULL and not as a real
// zero.
void precoRede(db::Database &db, int empresa, int rede, int cliente, int produto,
               const QVariant &venda, const QVariant &lucro, const QVariant &comissao, int tipo)
{
    const auto valor = [](const QVariant &v) {
        return v.isNull() ? std::optional<double>() : std::optional<double>(v.toDouble());
    };
    SP_ERP_NEGOCPRECO_REDE(db, {.PCOD_EMP = empresa,
                                .PCOD_REDE = rede,
                                .PCOD_CLI = cliente,
                                .PCOD_PROD = produto,
                                .PVR_VENDA = valor(venda),
                                .PLUCRO = valor(lucro),
                                .PCOMISSAO = valor(comissao),
                                .PTIPO_EXEC = tipo});
}

// One audit record per row of the dataset, with its full image.
void auditaLinhas(db::Database &db, Dataset &d, const QString &tabela, const QString &usuario,
                  const QString &acao, const QDateTime &quando)
{
    for (d.First(); !d.Eof(); d.Next()) {
        QString imagem;
        app::MontaImagemRegistro(d, QStringLiteral("VA"), imagem);
        app::GravaLogTabela(db, kRotina, tabela, usuario, acao, quando, QString(), imagem);
    }
}

// A half-open interval: inicio belongs to it, fim does not. Queries must compare with >= inicio
// and < fim.
struct Periodo {
    QDateTime inicio;
    QDateTime fim;
};

// The last 30 days, today included, by the server's date.
Periodo ultimos30Dias(db::Database &db)
{
    const QDate hoje = db::DataServidor(db).date();
    // With today at 30 March this gives 1 March 00:00 up to 31 March 00:00, which is 30 whole
    // days. Using tomorrow's midnight as the excluded end keeps orders made at any time today.
    return {QDateTime(hoje.addDays(-29), QTime(0, 0)), QDateTime(hoje.addDays(1), QTime(0, 0))};
}

// Markup over cost as a percentage: a sale of 150 with a cost of 120 gives (150 / 120 - 1) * 100 =
// 25. A zero or negative cost returns 0 and so avoids the division.
double rentabilidade(double venda, double custo)
{
    return custo > 0 ? ArredondaValor((venda / custo - 1) * 100, 2) : 0.0;
}

db::RowSet umaLinha(const QStringList &colunas, const QVariantList &valores)
{
    db::RowSet linhas;
    linhas.columns = colunas;
    linhas.rows.append(valores);
    return linhas;
}

} // namespace

// --- Server routines.

namespace {

// Rounds to two decimals before storage and turns an empty optional into a null QVariant, which is
// bound as SQL NULL.
QVariant valorOuNulo(const std::optional<double> &valor)
{
    return valor ? QVariant(ArredondaValor(*valor, 2)) : QVariant();
}

} // namespace

// Applies the negotiation to one customer and product. PTIPO_EXEC 1 removes the network's price
// and 0 inserts or updates it; other values throw. Any exception leaves before the commit at the
// end.
void SP_ERP_NEGOCPRECO_REDE(db::Database &db, const SP_ERP_NEGOCPRECO_REDE_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int rede = args.PCOD_REDE;
    const int cliente = args.PCOD_CLI;
    const int produto = args.PCOD_PROD;
    const int tipo = args.PTIPO_EXEC;
    db::Transaction tx(db);
    if (tipo == 1) {
        // COD_REDE is part of the condition, so a price set by a different network or one whose
        // COD_REDE is null stays in place. Deleting a pair that has no row is not an error. The
        // price arguments are ignored on this path, which is why callers can pass nulls.
        db.exec(QStringLiteral("DELETE FROM VD_CLIENTEPRECO WHERE COD_EMP = ? AND COD_CLI = ? AND"
                               " COD_PROD = ? AND COD_REDE = ?"),
                {empresa, cliente, produto, rede});
        // This branch returns early, so it needs its own commit.
        tx.commit();
        return;
    }
    // Past this point a network below 1 is refused. COD_REDE 0 marks a price the customer holds
    // without a network, so writing 0 here would make a network price look like one of those.
    if (tipo != 0 || rede < 1)
        throw Error(S("Operação de preço por rede inválida."));
    const QVariant venda = valorOuNulo(args.PVR_VENDA);
    const QVariant lucro = valorOuNulo(args.PLUCRO);
    const QVariant comissao = valorOuNulo(args.PCOMISSAO);
    QSqlQuery atual = db.exec(QStringLiteral("SELECT COALESCE(COD_REDE, 0) FROM VD_CLIENTEPRECO"
                                             " WHERE COD_EMP = ? AND COD_CLI = ? AND COD_PROD = ?"),
                              {empresa, cliente, produto});
    // Three cases follow: no row means insert; a row with COD_REDE 0 or null is the customer's own
    // price and is refused; a row with a positive network is updated. The COALESCE folds null into
    // 0 so that both forms of "no network" take the same branch.
    if (!atual.next()) {
        db.exec(QStringLiteral("INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD,"
                               " VALOR_VENDA, LUCRO, COMISSAO, COD_REDE) VALUES (?, ?, ?, ?, ?,"
                               " ?, ?)"),
                {empresa, cliente, produto, venda, lucro, comissao, rede});
    } else if (atual.value(0).toInt() == 0) {
        // The customer's own price is kept in its own routine, never overwritten from here.
        throw Error(
            S("O cliente %1 já possui preço próprio para o produto %2.").arg(cliente).arg(produto));
    } else {
        // COD_REDE is written too, so a row that came from another network passes to this one
        // along with its new values.
        db.exec(QStringLiteral("UPDATE VD_CLIENTEPRECO SET VALOR_VENDA = ?, LUCRO = ?,"
                               " COMISSAO = ?, COD_REDE = ? WHERE COD_EMP = ? AND COD_CLI = ? AND"
                               " COD_PROD = ?"),
                {venda, lucro, comissao, rede, empresa, cliente, produto});
    }
    tx.commit();
}

// Sums up the product's sales over the last 30 days as a single row: average quantity per order,
// sale value, cost and markup. Cancelled orders and cancelled items are excluded, and a null
// status counts as not cancelled.
db::RowSet SP_ERP_INFOPROD_NEGOCREDE(db::Database &db, int PCOD_EMP, int PCOD_PROD)
{
    const Periodo p = ultimos30Dias(db);
    // Order items keep the product code as text.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COUNT(DISTINCT I.COD_PED), COALESCE(SUM(I.QTD), 0),"
                       " COALESCE(SUM(I.VR_TOTAL), 0), COALESCE(SUM(I.VR_CUSTO * I.QTD), 0)"
                       " FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND"
                       " P.COD_PED = I.COD_PED WHERE I.COD_EMP = ? AND I.COD_PROD = ? AND"
                       " P.DATA >= ? AND P.DATA < ? AND COALESCE(P.SITUACAO, 'A') <> 'C' AND"
                       " COALESCE(I.CANCELADO, 'N') <> 'S'"),
        {PCOD_EMP, QString::number(PCOD_PROD), p.inicio, p.fim});
    // An aggregate query without GROUP BY returns one row even when nothing matches, so the result
    // of next() needs no test. The COALESCE calls turn the sums of an empty period into 0.
    q.next();
    const int pedidos = q.value(0).toInt();
    const double venda = ArredondaValor(q.value(2).toDouble(), 2);
    const double custo = ArredondaValor(q.value(3).toDouble(), 2);
    // Orders are counted with DISTINCT, so a product listed twice in one order counts as one
    // order. For example, 10 units over 4 orders give 2.5. No orders gives 0 instead of a division
    // by zero.
    const double media = pedidos > 0 ? ArredondaValor(q.value(1).toDouble() / pedidos, 3) : 0.0;
    return umaLinha({QStringLiteral("MEDIA_QTD_PED"), QStringLiteral("VR_VENDA"),
                     QStringLiteral("VR_CUSTO"), QStringLiteral("RENT")},
                    {media, venda, custo, rentabilidade(venda, custo)});
}

// Describes the customer in a single row: average ticket, total and markup of the last 30 days,
// then overdue and still open instalments. The instalment figures have no period limit; they cover
// whatever is unpaid and in situation 'A' or null.
db::RowSet SP_ERP_INFOCLI_NEGOCREDE(db::Database &db, int PCOD_EMP, int PCOD_CLI)
{
    const Periodo p = ultimos30Dias(db);
    const int empresa = PCOD_EMP;
    const int cliente = PCOD_CLI;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(VR_PEDIDO), 0),"
                                         " COALESCE(SUM(VR_CUSTO), 0) FROM PV_PEDIDO WHERE"
                                         " COD_EMP = ? AND COD_CLI = ? AND DATA >= ? AND DATA < ?"
                                         " AND COALESCE(SITUACAO, 'A') <> 'C'"),
                          {empresa, cliente, p.inicio, p.fim});
    q.next();
    const int pedidos = q.value(0).toInt();
    const double total = ArredondaValor(q.value(1).toDouble(), 2);
    const double custo = ArredondaValor(q.value(2).toDouble(), 2);
    // The ticket divides the already rounded total, so it agrees with the total shown beside it:
    // 1000.00 over 3 orders gives 333.33.
    const double ticket = pedidos > 0 ? ArredondaValor(total / pedidos, 2) : 0.0;
    // Midnight today is the dividing line. An instalment due yesterday is overdue, while one due
    // today goes to VR_ABER. A null due date also lands in VR_ABER, because its comparison isn't
    // true and the CASE falls to the ELSE branch.
    const QDateTime hoje = QDateTime(db::DataServidor(db).date(), QTime(0, 0));
    QSqlQuery t = db.exec(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN P.DT_VECTO < ? THEN P.VR_PAR ELSE 0 END),"
                       " 0), COALESCE(SUM(CASE WHEN P.DT_VECTO < ? THEN 0 ELSE P.VR_PAR END), 0)"
                       " FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND"
                       " T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
                       " T.SERIE = P.SERIE WHERE P.COD_EMP = ? AND T.COD_CLI = ? AND"
                       " COALESCE(P.SITUACAO, 'A') = 'A' AND P.DT_PAGTO IS NULL"),
        {hoje, hoje, empresa, cliente});
    t.next();
    return umaLinha(
        {QStringLiteral("TICKET_MEDIO"), QStringLiteral("TOT_FATURADO"),
         QStringLiteral("MARGEM_LUCRO"), QStringLiteral("VR_VENC"), QStringLiteral("VR_ABER")},
        {ticket, total, rentabilidade(total, custo), ArredondaValor(t.value(0).toDouble(), 2),
         ArredondaValor(t.value(1).toDouble(), 2)});
}

// The rights checks of save and delete both take the system name from here, so they query the same
// set of rights.
QString sistemaNegociacaoRede()
{
    return QStringLiteral("Vendas");
}

// Returns nothing when there is no positive sale price, so the LUCRO column stays empty instead of
// showing a misleading figure. The negated comparison also catches NaN, which a test for <= 0
// would let through.
std::optional<double> CalculaLucroRede(double vrCompra, double vrVenda)
{
    if (!(vrVenda > 0))
        return std::nullopt;
    return margemSobreCusto(vrVenda, vrCompra);
}

// --- Datasets.

void PreparaCabecalhoRede(Dataset &cabecalho)
{
    cabecalho.setUpdateTable(QStringLiteral("VD_NEGOCPRECO_REDE"));
    cabecalho.setKeyFields(QStringLiteral("COD_EMP;COD_REDE"));
    cabecalho.AfterOpen = [](Dataset &d) {
        rotulos(d, {{"COD_REDE", "Código"},
                    {"DESCRICAO", "Descrição"},
                    {"USUARIO_CAD", "Usuário Cadastro"},
                    {"USUARIO_ALT", "Usuário Alteração"}});
        for (const char *oculto : {"COD_EMP", "DATAHORA_CAD", "DATAHORA_ALT"})
            campo(d, oculto).SetVisible(false);
        campo(d, "DESCRICAO").SetReadOnly(true);
    };
}

// Builds the search from its parts and reopens the dataset. filtro 1 searches by network code, 2
// by description, and any other value lists the company's negotiations unfiltered. semelhanca
// switches from an exact match to a "contains" match.
void PesquisaNegociacoesRede(Dataset &cabecalho, int empresa, int filtro, const QString &texto,
                             bool semelhanca)
{
    QString sql = QStringLiteral(
        "SELECT N.COD_REDE, R.DESCRICAO, N.USUARIO_CAD, N.USUARIO_ALT, N.COD_EMP,"
        " N.DATAHORA_CAD, N.DATAHORA_ALT FROM VD_NEGOCPRECO_REDE N LEFT JOIN TREDES R ON"
        " R.COD_EMP = N.COD_EMP AND R.CODIGO = N.COD_REDE WHERE N.COD_EMP = ?");
    // Parameters are positional, so the company comes first and the filter value is appended in
    // the same step that adds its condition.
    QVariantList params{empresa};
    if (filtro == 1) {
        if (semelhanca) {
            // The code is an integer, so a partial match needs it cast to text: searching for 12
            // also finds 112 and 120. The exact branch compares numbers, and text that isn't a
            // number becomes 0 through toInt.
            sql += QStringLiteral(" AND CAST(N.COD_REDE AS VARCHAR(20))") + db::likeOperator();
            params << db::likeContains(texto.trimmed());
        } else {
            sql += QStringLiteral(" AND N.COD_REDE = ?");
            params << texto.trimmed().toInt();
        }
    } else if (filtro == 2) {
        // Both sides are put in upper case so the match ignores case. A negotiation whose network
        // is missing from TREDES has a null description and drops out of this filter, though the
        // LEFT JOIN keeps it in an unfiltered list.
        sql += semelhanca ? QStringLiteral(" AND UPPER(R.DESCRICAO)") + db::likeOperator()
                          : QStringLiteral(" AND UPPER(R.DESCRICAO) = ?");
        params << (semelhanca ? db::likeContains(texto.toUpper())
                              : texto.toUpper());
    }
    // Only the description order needs the engine's text collation; the code order is numeric.
    sql += filtro == 2 ? QStringLiteral(" ORDER BY R.DESCRICAO") +
                             db::textCollationClause(cabecalho.database()->engine())
                       : QStringLiteral(" ORDER BY N.COD_REDE");
    cabecalho.Close();
    cabecalho.setSql(sql);
    cabecalho.setParams(params);
    cabecalho.Open();
}

// Sets up the product list before CarregaItensRede opens it. The joined columns are for display,
// since updates go to VD_NEGOCPRECO_REDE_PRODUTO by its three key fields. VR_VENDA is the
// negotiated price stored with the row, while VR_COMPRA comes from the product record and so
// follows its current value.
void PreparaProdutosRede(Dataset &produtos)
{
    produtos.setSql(QStringLiteral(
        "SELECT N.COD_PROD, P.DESCRICAO, P.UNID, P.VR_COMPRA, N.VR_VENDA, P.FATOR, P.FATORUN,"
        " P.PE_QTD, P.PE_UNID, F.DESCRICAO AS FABRICANTE, N.COD_EMP, N.COD_REDE FROM"
        " VD_NEGOCPRECO_REDE_PRODUTO N LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = N.COD_EMP AND"
        " P.COD_PROD = N.COD_PROD LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP AND"
        " F.COD_FABRIC = P.FABRICANTE WHERE N.COD_EMP = ? AND N.COD_REDE = ?"
        " ORDER BY N.COD_PROD"));
    produtos.setUpdateTable(QStringLiteral("VD_NEGOCPRECO_REDE_PRODUTO"));
    produtos.setKeyFields(QStringLiteral("COD_EMP;COD_REDE;COD_PROD"));
    // Edits are held in memory until GravaNegociacaoRede calls ApplyUpdates, so the user can
    // change the list freely without touching the table.
    produtos.SetCachedUpdates(true);
    // Named like integer columns of the joined tables; they hold descriptions.
    if (!produtos.FindField(QStringLiteral("FABRICANTE")))
        produtos.addField(QStringLiteral("FABRICANTE"), db::FieldType::String, db::FieldKind::Data,
                          30);
    // The FindField tests keep a second preparation of the same dataset from adding the fields
    // twice.
    if (!produtos.FindField(QStringLiteral("LUCRO")))
        produtos.addField(QStringLiteral("LUCRO"), db::FieldType::Float, db::FieldKind::Calculated);
    // LUCRO isn't a column of the query; it is worked out from the purchase and sale prices of the
    // row. GravaNegociacaoRede later reads this value and copies it to the customers' prices, so a
    // change to the formula changes stored data too, not just the display.
    produtos.OnCalcFields = [](Dataset &d) {
        const std::optional<double> lucro =
            CalculaLucroRede(campo(d, "VR_COMPRA").AsFloat(), campo(d, "VR_VENDA").AsFloat());
        campo(d, "LUCRO").SetValue(lucro ? QVariant(*lucro) : QVariant());
    };
    produtos.AfterOpen = [](Dataset &d) {
        rotulos(d, {{"COD_PROD", "Produto"},
                    {"DESCRICAO", "Descrição"},
                    {"UNID", "Unid."},
                    {"VR_COMPRA", "Vr. Compra"},
                    {"VR_VENDA", "Vr. Venda"},
                    {"LUCRO", "Lucro"},
                    {"FATOR", "Fator Conv."},
                    {"FATORUN", "Unid. Fator"},
                    {"PE_QTD", "Fator Enc."},
                    {"PE_UNID", "Unid Enc."}});
        formatoMoeda(
            d, {QStringLiteral("VR_COMPRA"), QStringLiteral("VR_VENDA"), QStringLiteral("LUCRO")});
        for (const char *oculto : {"FABRICANTE", "COD_EMP", "COD_REDE"})
            campo(d, oculto).SetVisible(false);
    };
}

// Customer counterpart of PreparaProdutosRede, with the same cached updates. City and salesperson
// names come from joins and serve display; the negotiation's own table is the update target.
void PreparaClientesRede(Dataset &clientes)
{
    clientes.setSql(QStringLiteral(
        "SELECT N.COD_CLI, C.RAZAO_SOCIAL, C.NOME_FANTASIA, C.CNPJ, D.DESCRICAO AS CIDADE,"
        " V.NOME AS VENDEDOR, N.COD_EMP, N.COD_REDE FROM VD_NEGOCPRECO_REDE_CLIENTE N LEFT JOIN"
        " TCLIENTES C ON C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI LEFT JOIN VD_VENDEDOR V"
        " ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR LEFT JOIN TCIDADES D ON"
        " D.COD_EMP = C.COD_EMP AND D.COD_CID = C.CIDADE WHERE N.COD_EMP = ? AND N.COD_REDE = ?"
        " ORDER BY N.COD_CLI"));
    clientes.setUpdateTable(QStringLiteral("VD_NEGOCPRECO_REDE_CLIENTE"));
    clientes.setKeyFields(QStringLiteral("COD_EMP;COD_REDE;COD_CLI"));
    clientes.SetCachedUpdates(true);
    // Named like integer columns of TCLIENTES; they hold descriptions.
    if (!clientes.FindField(QStringLiteral("CIDADE"))) {
        clientes.addField(QStringLiteral("CIDADE"), db::FieldType::String, db::FieldKind::Data, 30);
        clientes.addField(QStringLiteral("VENDEDOR"), db::FieldType::String, db::FieldKind::Data,
                          100);
    }
    clientes.AfterOpen = [](Dataset &d) {
        rotulos(d, {{"COD_CLI", "Cliente"},
                    {"RAZAO_SOCIAL", "Razão Social"},
                    {"NOME_FANTASIA", "Nome Fantasia"},
                    {"CNPJ", "CNPJ"},
                    {"CIDADE", "Cidade"},
                    {"VENDEDOR", "Vendedor"}});
        for (const char *oculto : {"COD_EMP", "COD_REDE"})
            campo(d, oculto).SetVisible(false);
    };
}

// Both queries end in COD_EMP = ? AND COD_REDE = ?, so one parameter list in that order serves
// both. Each dataset is closed first so that the new network takes effect on opening.
void CarregaItensRede(Dataset &produtos, Dataset &clientes, int empresa, int rede)
{
    for (Dataset *d : {&produtos, &clientes}) {
        d->Close();
        d->setParams({empresa, rede});
        d->Open();
    }
}

// --- Entry areas.

std::optional<ProdutoRede> BuscaProdutoRede(db::Database &db, int empresa, int produto)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, VR_VENDA, LUCRO,"
                                         " VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                         " COD_PROD = ?"),
                          {empresa, produto});
    // An unknown code gives an empty optional, not an exception, which leaves the reaction to the
    // caller.
    if (!q.next())
        return std::nullopt;
    ProdutoRede p;
    p.codigo = q.value(0).toInt();
    p.descricao = q.value(1).toString();
    p.unid = q.value(2).toString();
    p.vrVenda = ArredondaValor(q.value(3).toDouble(), 2);
    // Columns are read by position: LUCRO is 4 and VR_COMPRA is 5, so reordering the SELECT means
    // changing these indexes. A null price reads as 0, whereas a null LUCRO leaves p.lucro at its
    // initial value.
    p.vrCompra = ArredondaValor(q.value(5).toDouble(), 2);
    if (!q.value(4).isNull())
        p.lucro = ArredondaValor(q.value(4).toDouble(), 2);
    return p;
}

std::optional<ClienteRede> BuscaClienteRede(db::Database &db, int empresa, int cliente)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ FROM"
                                         " TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                          {empresa, cliente});
    if (!q.next())
        return std::nullopt;
    return ClienteRede{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString()};
}

// Adds a row to the cached list; nothing is written to the database here. COD_EMP and COD_REDE are
// left out because GravaNegociacaoRede fills them on each row, when the network is final.
void AdicionaProdutoRede(db::Database &db, Dataset &produtos, int empresa,
                         const ProdutoRede &produto)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT P.FATOR, P.FATORUN, F.DESCRICAO, P.PE_QTD,"
                                         " P.PE_UNID FROM CE_PRODUTOS P LEFT JOIN CE_FABRICANTE F"
                                         " ON F.COD_EMP = P.COD_EMP AND F.COD_FABRIC ="
                                         " P.FABRICANTE WHERE P.COD_EMP = ? AND P.COD_PROD = ?"),
                          {empresa, produto.codigo});
    // The extra columns come from a second query because ProdutoRede doesn't carry them. If the
    // product isn't found, the row is still added with the caller's values and without the
    // conversion, packing and manufacturer data.
    const bool achou = q.next();
    produtos.Append();
    try {
        campo(produtos, "COD_PROD").SetValue(produto.codigo);
        campo(produtos, "DESCRICAO").SetValue(produto.descricao);
        campo(produtos, "UNID").SetValue(produto.unid);
        campo(produtos, "VR_COMPRA").SetValue(ArredondaValor(produto.vrCompra, 2));
        campo(produtos, "VR_VENDA").SetValue(ArredondaValor(produto.vrVenda, 2));
        if (achou) {
            campo(produtos, "FATOR").SetValue(q.value(0));
            campo(produtos, "FATORUN").SetValue(q.value(1));
            campo(produtos, "FABRICANTE").SetValue(q.value(2));
            campo(produtos, "PE_QTD").SetValue(q.value(3));
            campo(produtos, "PE_UNID").SetValue(q.value(4));
        }
        produtos.Post();
    } catch (...) {
        // Drops the half-filled row, so a failed assignment or post doesn't leave the dataset in
        // insert mode. The original exception then goes on to the caller.
        produtos.Cancel();
        throw;
    }
}

void AdicionaClienteRede(db::Database &db, Dataset &clientes, int empresa, int cliente)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT C.RAZAO_SOCIAL, C.NOME_FANTASIA, C.CNPJ, D.DESCRICAO, V.NOME FROM"
                       " TCLIENTES C LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND"
                       " V.COD_VEND = C.VENDEDOR LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP"
                       " AND D.COD_CID = C.CIDADE WHERE C.COD_EMP = ? AND C.COD_CLI = ?"),
        {empresa, cliente});
    // Tested before Append, so an unknown customer leaves the list as it was. The product version
    // goes on without its lookup, but here the name and document fields come from nowhere else.
    if (!q.next())
        throw Error(S("Cliente não encontrado!"));
    clientes.Append();
    try {
        campo(clientes, "COD_CLI").SetValue(cliente);
        campo(clientes, "RAZAO_SOCIAL").SetValue(q.value(0));
        campo(clientes, "NOME_FANTASIA").SetValue(q.value(1));
        campo(clientes, "CNPJ").SetValue(q.value(2));
        campo(clientes, "CIDADE").SetValue(q.value(3));
        campo(clientes, "VENDEDOR").SetValue(q.value(4));
        clientes.Post();
    } catch (...) {
        clientes.Cancel();
        throw;
    }
}

// Returns "code - description" when the customer's own record points to a network other than rede,
// and an empty string otherwise. Unknown customer, no network (null reads as 0) and same network
// all give the empty string. With rede 3, a customer registered under network 7 yields "7 - " plus
// that network's description.
QString OutraRedeDoCliente(db::Database &db, int empresa, int cliente, int rede)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT C.REDE, R.DESCRICAO FROM TCLIENTES C LEFT JOIN"
                                         " TREDES R ON R.COD_EMP = C.COD_EMP AND R.CODIGO ="
                                         " C.REDE WHERE C.COD_EMP = ? AND C.COD_CLI = ?"),
                          {empresa, cliente});
    if (!q.next())
        return {};
    const int propria = q.value(0).toInt();
    if (propria < 1 || propria == rede)
        return {};
    return QString::number(propria) + QStringLiteral(" - ") + q.value(1).toString();
}

// Takes the members from the customer records (TCLIENTES.REDE), not from a saved negotiation. Each
// entry pairs the code with a ready label such as "12 - " followed by the trade name.
QList<ClienteDaRede> ClientesDaRede(db::Database &db, int empresa, int rede)
{
    QList<ClienteDaRede> lista;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CLI, NOME_FANTASIA FROM TCLIENTES WHERE"
                                         " COD_EMP = ? AND REDE = ? ORDER BY COD_CLI"),
                          {empresa, rede});
    while (q.next())
        lista.append({q.value(0).toInt(),
                      q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString()});
    return lista;
}

// --- Save checks.

namespace {

// Collects one integer column from the whole list. The scan moves the cursor, so the current row
// is bookmarked and restored afterwards if the bookmark is still valid. A closed dataset gives an
// empty list.
QList<int> codigos(Dataset &d, const char *nome)
{
    QList<int> lista;
    if (!d.Active())
        return lista;
    const db::Bookmark marca = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
        lista.append(campo(d, nome).AsInteger());
    if (d.BookmarkValid(marca))
        d.GotoBookmark(marca);
    return lista;
}

} // namespace

// Runs the checks in order and returns the first refusal, with the entry field it concerns. A
// default RecusaRede means the negotiation may be saved. It changes no data.
RecusaRede ValidaNegociacaoRede(db::Database &db, int empresa, int rede, bool inserindo,
                                Dataset &produtos, Dataset &clientes)
{
    if (rede < 1)
        return {S("Informe a rede para qual será feita a Negociação de Preços!"), CampoRede::Rede};
    // A negotiation being altered would find its own header row, so the duplicate test applies to
    // inserts alone. A null scalar means no such row exists.
    if (inserindo && db.scalar(QStringLiteral("SELECT 1 FROM VD_NEGOCPRECO_REDE WHERE COD_EMP = ?"
                                              " AND COD_REDE = ?"),
                               {empresa, rede})
                             .isNull() == false)
        return {S("Rede já cadastrada em uma Negociação de Preços por Rede!\nEscolha outra rede!\n"
                  "Impossível cadastrá-la em duplicidade."),
                CampoRede::Rede};
    // The customers in another network's negotiation, by slices of their codes.
    bool emOutraRede = false;
    db::forEachSlice(codigos(clientes, "COD_CLI"), [&](const QString &marcas,
                                                       const QVariantList &lote) {
        if (!emOutraRede)
            emOutraRede = !db.scalar(QStringLiteral("SELECT 1 FROM VD_NEGOCPRECO_REDE_CLIENTE"
                                                    " WHERE COD_EMP = ? AND COD_CLI IN (%1) AND"
                                                    " COD_REDE <> ?")
                                         .arg(marcas),
                                     QVariantList{empresa} + lote + QVariantList{rede})
                               .isNull();
    });
    if (emOutraRede)
        return {S("Cliente já cadastrado em uma Negociação de Preços por Rede!\n"
                  "Impossível cadastrá-lo em duplicidade."),
                CampoRede::Nenhum};
    if (!produtos.Active() || produtos.IsEmpty())
        return {S("Informe ao menos um produto para a Negociação de Preços por rede!"),
                CampoRede::Produto};
    if (!clientes.Active() || clientes.IsEmpty())
        return {S("Informe ao menos um cliente para a Negociação de Preços por rede!"),
                CampoRede::Cliente};
    return {};
}

// Looks for pairs where the customer already has a price without a network, which is the condition
// on which SP_ERP_NEGOCPRECO_REDE throws. Checking here lets the message name the customer and
// product, with acao inserted as the action the user wanted. An empty result means there is no
// conflict.
RecusaRede VerificaPrecoClienteAvulso(db::Database &db, int empresa, Dataset &produtos,
                                      Dataset &clientes, const QString &acao)
{
    const QList<int> prods = codigos(produtos, "COD_PROD");
    const QList<int> clis = codigos(clientes, "COD_CLI");
    // The customers' own prices of the products, read by slices of both lists rather than once
    // per customer and product; the first in the lists' order is named.
    QHash<std::pair<int, int>, std::pair<QString, QString>> proprios;
    // The nested slices cover each customer block against each product block, so no pair is missed
    // when both lists are long. The bound values must follow the SQL: company, then customers,
    // then products.
    db::forEachSlice(clis, [&](const QString &marcasClientes, const QVariantList &lote) {
        db::forEachSlice(prods, [&](const QString &marcasProdutos, const QVariantList &itens) {
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT X.COD_CLI, X.COD_PROD, C.NOME_FANTASIA, P.DESCRICAO FROM"
                               " VD_CLIENTEPRECO X LEFT JOIN TCLIENTES C ON C.COD_EMP = X.COD_EMP"
                               " AND C.COD_CLI = X.COD_CLI LEFT JOIN CE_PRODUTOS P ON"
                               " P.COD_EMP = X.COD_EMP AND P.COD_PROD = X.COD_PROD WHERE"
                               " X.COD_EMP = ? AND X.COD_CLI IN (%1) AND X.COD_PROD IN (%2)"
                               " AND COALESCE(X.COD_REDE, 0) = 0")
                    .arg(marcasClientes, marcasProdutos),
                QVariantList{empresa} + lote + itens);
            while (q.next())
                proprios.insert({q.value(0).toInt(), q.value(1).toInt()},
                                {q.value(2).toString(), q.value(3).toString()});
        });
    });
    // The query has no ORDER BY, so the rows are first gathered in a hash and then looked up in
    // list order, customers outside and products inside. The same lists therefore report the same
    // pair.
    for (int cliente : clis) {
        for (int produto : prods) {
            const auto p = proprios.constFind({cliente, produto});
            if (p == proprios.constEnd())
                continue;
            return {S("Negociação de Preços por Rede já criada com: \n* Cliente: ") +
                        QString::number(cliente) + QStringLiteral(" - ") + p->first +
                        S("\n* Produto: ") + QString::number(produto) + QStringLiteral(" - ") +
                        p->second + S("\nPor favor, para ") + acao +
                        S(" esse cadastro, vá até a Rotina de Negociação de Preços por Cliente."),
                    CampoRede::Nenhum};
        }
    }
    return {};
}

// --- Save.

void GravaNegociacaoRede(db::Database &db, const NegociacaoEmGravacao &n)
{
    Dataset &cab = n.cabecalho;
    // Read once at the start, because posting the header ends the Insert state and the value is
    // needed afterwards for the right and the audit columns.
    const bool inserindo = cab.State() == DatasetState::Insert;
    // The toolbar hides what the user may not do; the save checks it again.
    app::exigeDireito(db, n.empresa, n.usuario, sistemaNegociacaoRede(), kMenuNegociacaoRede,
                      kItemNegociacaoRede,
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    // Taken before the transaction and before any post, so the images hold the user's edits as
    // they were entered.
    const auto imagemCab = cab.TakeImage();
    const auto imagemProd = n.produtos.TakeImage();
    const auto imagemCli = n.clientes.TakeImage();
    try {
        db::Transaction tx(db);
        const QDateTime agora = db::DataHoraServidor(db);
        const int rede = campo(cab, "COD_REDE").AsInteger();
        // What the negotiation held before this save, to remove the prices of dropped pairs.
        const QSet<QPair<int, int>> antes = paresGravados(db, n.empresa, rede);
        QString imagemAntiga;
        etapa("Erro ao salvar Negociação de Produtos por rede! Msg.Original: ", [&] {
            // If the user changed just the lists, the header is still browsing. Edit is called so
            // that the change user and time are recorded in that case too.
            if (!editando(cab))
                cab.Edit();
            campo(cab, "COD_EMP").SetValue(n.empresa);
            campo(cab, inserindo ? "USUARIO_CAD" : "USUARIO_ALT").SetValue(n.nomeUsuario);
            campo(cab, inserindo ? "DATAHORA_CAD" : "DATAHORA_ALT").SetValue(agora);
            // This image has to be taken while the edit is still pending. A second one follows
            // after Post, and both go into the same audit record.
            app::MontaImagemRegistro(cab, QStringLiteral("OV"), imagemAntiga);
            cab.Post();
        });
        etapa("Erro ao salvar log de alterações! Msg.Original: ", [&] {
            QString imagem;
            app::MontaImagemRegistro(cab, QStringLiteral("VA"), imagem);
            app::GravaLogTabela(db, kRotina, QStringLiteral("VD_NEGOCPRECO_REDE"), n.nomeUsuario,
                                QStringLiteral("SALVAR"), agora, imagemAntiga, imagem);
        });
        const auto gravaFilhos = [&](Dataset &d, const char *tabela, const char *mensagem) {
            etapa(mensagem, [&] {
                // Posts a row still being edited before the loop starts moving the cursor.
                postaPendente(d);
                for (d.First(); !d.Eof(); d.Next()) {
                    // Rows added by AdicionaProdutoRede or AdicionaClienteRede have no company or
                    // network yet, so both are set on each row. The audit therefore sees complete
                    // keys, and it runs before ApplyUpdates but within the same transaction.
                    d.Edit();
                    campo(d, "COD_EMP").SetValue(n.empresa);
                    campo(d, "COD_REDE").SetValue(rede);
                    d.Post();
                }
                etapa("Erro ao salvar log de alterações! Msg.Original: ", [&] {
                    auditaLinhas(db, d, QString::fromLatin1(tabela), n.nomeUsuario,
                                 QStringLiteral("SALVAR"), agora);
                });
                d.ApplyUpdates();
            });
        };
        gravaFilhos(n.clientes, "VD_NEGOCPRECO_REDE_CLIENTE",
                    "Erro ao salvar cliente! Msg.Original: ");
        gravaFilhos(n.produtos, "VD_NEGOCPRECO_REDE_PRODUTO",
                    "Erro ao salvar produto! Msg.Original: ");
        etapa("Erro ao replicar dados! Msg.Original: ", [&] {
            QSet<QPair<int, int>> agoraPares;
            // Collected once before the product loop, so the customer list isn't scanned again for
            // each product.
            const QList<int> clientes = codigos(n.clientes, "COD_CLI");
            for (n.produtos.First(); !n.produtos.Eof(); n.produtos.Next()) {
                const int produto = campo(n.produtos, "COD_PROD").AsInteger();
                const QVariant venda = campo(n.produtos, "VR_VENDA").Value();
                const QVariant lucro = campo(n.produtos, "LUCRO").Value();
                // The commission isn't part of the negotiation; the current one of the product
                // record is copied. It depends on the product alone, so it is read once per
                // product and not once per pair.
                const QVariant comissao = db.scalar(QStringLiteral("SELECT COMISSAO FROM"
                                                                   " CE_PRODUTOS WHERE COD_EMP ="
                                                                   " ? AND COD_PROD = ?"),
                                                    {n.empresa, produto});
                for (int cliente : clientes) {
                    agoraPares.insert({cliente, produto});
                    // Throws if the customer holds a price of their own for the product, and that
                    // cancels the whole save.
                    precoRede(db, n.empresa, rede, cliente, produto, venda, lucro, comissao, 0);
                }
            }
            // Going from 2 customers and 3 products to 2 customers and 2 products, the loop above
            // writes 4 pairs and this one removes the 2 that held the dropped product. Without it,
            // customers would keep prices that the negotiation no longer contains.
            for (const auto &[cliente, produto] : antes)
                if (!agoraPares.contains({cliente, produto}))
                    precoRede(db, n.empresa, rede, cliente, produto, {}, {}, {}, 1);
        });
        tx.commit();
    } catch (...) {
        // tx was declared inside the try block, so it is already destroyed when this handler runs.
        // The datasets then get their pending edits back, which lets the user correct the problem
        // and save again.
        cab.RestoreImage(*imagemCab);
        n.produtos.RestoreImage(*imagemProd);
        n.clientes.RestoreImage(*imagemCli);
        throw;
    }
}

// --- Delete.

void ExcluiNegociacaoRede(db::Database &db, int empresa, int usuario, const QString &nomeUsuario,
                          int rede)
{
    app::exigeDireito(db, empresa, usuario, sistemaNegociacaoRede(), kMenuNegociacaoRede,
                      kItemNegociacaoRede, app::Direito::Excluir);
    db::Transaction tx(db);
    const QDateTime agora = db::DataHoraServidor(db);
    etapa("Erro ao deletar os dados! Msg.Original: ", [&] {
        // This must come first: the pairs are derived from the two child tables, and once those
        // are emptied there would be no way to tell which customer prices to remove. Prices
        // belonging to another network are left alone by the COD_REDE condition in the routine.
        for (const auto &[cliente, produto] : paresGravados(db, empresa, rede))
            precoRede(db, empresa, rede, cliente, produto, {}, {}, {}, 1);
    });
    // Opens the negotiation's rows of one table with SELECT *, so the audit image has the full
    // row. The table name is concatenated because SQL identifiers can't be bound as parameters; it
    // comes from literals in this function, while the codes are bound.
    const auto linhas = [&](const char *tabela) {
        auto d = std::make_unique<Dataset>(db);
        d->setSql(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabela) +
                  QStringLiteral(" WHERE COD_EMP = ? AND COD_REDE = ?"));
        d->setParams({empresa, rede});
        d->Open();
        return d;
    };
    // Audits first and deletes second, since the images are read from the rows themselves. The two
    // steps have separate messages, so the user can tell a log failure from a delete failure.
    const auto excluiFilhos = [&](const char *tabela, const char *mensagem) {
        etapa(mensagem, [&] {
            auto d = linhas(tabela);
            auditaLinhas(db, *d, QString::fromLatin1(tabela), nomeUsuario,
                         QStringLiteral("EXCLUIR"), agora);
        });
        etapa("Erro ao deletar os dados! Msg.Original: ", [&] {
            db.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela) +
                        QStringLiteral(" WHERE COD_EMP = ? AND COD_REDE = ?"),
                    {empresa, rede});
        });
    };
    excluiFilhos("VD_NEGOCPRECO_REDE_PRODUTO",
                 "Erro ao gravar log de exclusão dos produtos! Msg.Original: ");
    excluiFilhos("VD_NEGOCPRECO_REDE_CLIENTE",
                 "Erro ao gravar log de exclusão dos clientes! Msg.Original: ");
    // The header goes last, after both child lists, with the same order of audit before delete.
    etapa("Erro ao gravar log de exclusão da Negociação de Produtos por Rede! Msg.Original: ", [&] {
        auto d = linhas("VD_NEGOCPRECO_REDE");
        auditaLinhas(db, *d, QStringLiteral("VD_NEGOCPRECO_REDE"), nomeUsuario,
                     QStringLiteral("EXCLUIR"), agora);
    });
    etapa("Erro ao deletar os dados! Msg.Original: ", [&] {
        db.exec(QStringLiteral("DELETE FROM VD_NEGOCPRECO_REDE WHERE COD_EMP = ? AND COD_REDE = ?"),
                {empresa, rede});
    });
    tx.commit();
}

} // namespace tarvo::pricing
