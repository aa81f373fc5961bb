/*
 * Holds the database side of sales plans: it suggests quantities, gathers order items, and then
 * saves, reads, lists and deletes plans. A caller fills a PlanoVendas by hand, from
 * SugestaoQuantidades, or from PedidosEmCarteira and ItensPedidosEmCarteira followed by
 * IncorporaPedidosAoPlano, and hands it to GravaPlanoVendas. The save validates first, then writes
 * header, items and order links in that order, since the header step gives a new plan the code the
 * other two store. Refusals the user can correct come back as messages, while a plan that has
 * vanished before an edit raises an Error. SQL placeholders are positional throughout, so a
 * parameter list must change together with its statement.
 */
#include "production/plano_vendas.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// These names label the audit rows, and kPlano also tells ProximoCodigoPcp which table to number.
// The SQL texts spell the table names out, so a renamed table has to be changed in both places.
const QString kPlano = u"PCP_PLANO_VENDAS"_s;
const QString kItens = u"PCP_PLANO_VENDAS_ITENS"_s;
const QString kPedidos = u"PCP_PLANO_VENDAS_PEDIDO"_s;

// Builds the placeholder list of an IN clause: 3 gives "?, ?, ?". Zero gives an empty text and so
// an invalid "IN ()", which is why the callers test for an empty list before they use it.
QString marcas(qsizetype n)
{
    return QStringList(n, u"?"_s).join(u", "_s);
}

// Binds a day as its midnight, so period filters can compare it with columns that may carry a
// time. An invalid date becomes a NULL that still has the date-time type, not an untyped one.
QVariant dia(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// A NULL typed as integer, for the months column of items whose mode does not use it.
QVariant nulo()
{
    return QVariant(QMetaType(QMetaType::Int));
}

ImagemLinha imagemPlano(db::Database &db, int empresa, int codPlano)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_PLANO_VENDAS WHERE COD_EMP = ? AND COD_PLANO = ?"_s,
                         {empresa, codPlano});
}

// Inserts or updates the header from one shared list of values. For a new plan it also sets
// p.codPlano, which gravaItens and gravaPedidos need afterwards.
void gravaCabecalho(db::Database &db, PlanoVendas &p, bool novo, const UsuarioPcp &quem)
{
    // The order serves both statements: user and server time land in USUARIO_CAD and DATAHORA_CAD
    // on insert, and in USUARIO_ALT and DATAHORA_ALT on update. Company and plan code are appended
    // last because they close the INSERT's column list as well as the UPDATE's WHERE. A new column
    // has to go in at the same position in both texts.
    const QVariantList valores{p.filial,        p.descricao,    p.codParam,    dia(p.dtIni),
                               dia(p.dtFim),    p.sugestaoQtd,  dia(p.dtIniSug), dia(p.dtFimSug),
                               p.ultXMeses,     quem.nome,      db::DataHoraServidor(db)};
    if (novo) {
        // Drawn inside the caller's transaction, so the number and the row that uses it are
        // committed or rolled back together.
        p.codPlano = ProximoCodigoPcp(db, kPlano, u"COD_PLANO"_s, quem.empresa);
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_DIV, DESCRICAO, COD_PARAM, DT_INI, DT_FIM,"
                " SUGESTAO_QTD, DT_INI_SUG, DT_FIM_SUG, ULT_X_MESES, USUARIO_CAD, DATAHORA_CAD,"
                " COD_EMP, COD_PLANO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                valores + QVariantList{quem.empresa, p.codPlano});
    } else {
        db.exec(u"UPDATE PCP_PLANO_VENDAS SET COD_DIV = ?, DESCRICAO = ?, COD_PARAM = ?, DT_INI ="
                " ?, DT_FIM = ?, SUGESTAO_QTD = ?, DT_INI_SUG = ?, DT_FIM_SUG = ?, ULT_X_MESES = ?,"
                " USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? AND COD_PLANO = ?"_s,
                valores + QVariantList{quem.empresa, p.codPlano});
    }
}

// Replaces the stored items by the plan's list: the old rows go first, so removed products
// disappear and kept ones do not collide with their earlier row.
void gravaItens(db::Database &db, const PlanoVendas &p, const UsuarioPcp &quem)
{
    db.exec(u"DELETE FROM PCP_PLANO_VENDAS_ITENS WHERE COD_EMP = ? AND COD_PLANO = ?"_s,
            {quem.empresa, p.codPlano});
    for (const ItemPlanoVendas &i : p.itens) {
        // The suggestion inputs are stored only where the item's own mode uses them: dates for
        // mode 1, months for mode 2, NULL otherwise. An item of mode 2 with 6 months and leftover
        // dates is saved with the 6 and two NULL dates.
        const bool base = i.sugestaoQtd == int(SugestaoQtd::VendaDataBase);
        const bool meses = i.sugestaoQtd == int(SugestaoQtd::MediaUltimosMeses);
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS_ITENS (COD_EMP, COD_DIV, COD_PLANO, COD_PROD, UNID,"
                " QTD, SUGESTAO_QTD, DT_INI_SUG, DT_FIM_SUG, ULT_X_MESES, QTD_SUGERIDA) VALUES"
                " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {quem.empresa, p.filial, p.codPlano, i.codProd, i.unid, i.qtd, i.sugestaoQtd,
                 base ? dia(i.dtIniSug) : dia({}), base ? dia(i.dtFimSug) : dia({}),
                 meses ? QVariant(i.ultXMeses) : nulo(),
                 i.qtdSugerida ? QVariant(*i.qtdSugerida) : QVariant(QMetaType(QMetaType::Double))});
        // The row is read back so that the audit image shows what the table really holds. The
        // previous image stays empty because the row has just been inserted anew.
        const ImagemLinha linha = LeImagemLinha(
            db, u"SELECT * FROM PCP_PLANO_VENDAS_ITENS WHERE COD_EMP = ? AND COD_PLANO = ? AND"
                " COD_PROD = ?"_s,
            {quem.empresa, p.codPlano, i.codProd});
        GravaAuditoriaPcp(db, RotinaPlanoVendas(), kItens, quem.nome, u"SALVAR"_s, QString(),
                          ImagemAtual(linha));
    }
}

// Replaces the plan's order links in the same way as gravaItens does the items. The delete is
// limited to this plan's code, so links held by other plans stay in place.
void gravaPedidos(db::Database &db, const PlanoVendas &p, const UsuarioPcp &quem)
{
    db.exec(u"DELETE FROM PCP_PLANO_VENDAS_PEDIDO WHERE COD_EMP = ? AND COD_PLANO_VENDAS = ?"_s,
            {quem.empresa, p.codPlano});
    for (const PedidoPlanoVendas &l : p.pedidos) {
        // An order item serves one plan: another plan's link is refused by the key.
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS_PEDIDO (COD_EMP, COD_DIV, COD_PLANO_VENDAS,"
                " COD_PED, ITEM, COD_PROD, UNID, QTD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {quem.empresa, p.filial, p.codPlano, l.codPed, l.item, l.codProd, l.unid, l.qtd});
        // Company, order and item are enough to find the link again, without the plan code,
        // because an order item can be linked to one plan only.
        const ImagemLinha linha = LeImagemLinha(
            db, u"SELECT * FROM PCP_PLANO_VENDAS_PEDIDO WHERE COD_EMP = ? AND COD_PED = ? AND"
                " ITEM = ?"_s,
            {quem.empresa, l.codPed, l.item});
        GravaAuditoriaPcp(db, RotinaPlanoVendas(), kPedidos, quem.nome, u"SALVAR"_s, QString(),
                          ImagemAtual(linha));
    }
}

// Validates the plan and also completes it: the description is trimmed and put in capitals, and
// the period is copied from the parameter set. The first failed check wins, and the second text of
// the refusal names the field concerned. The tests that need no database run before the parameter
// set is read.
RecusaPcp confere(db::Database &db, PlanoVendas &p, int empresa)
{
    p.descricao = p.descricao.trimmed().toUpper();
    if (p.descricao.isEmpty())
        return {u"Informe a descrição do plano de vendas!"_s, u"DESCRICAO"_s};
    if (p.codParam <= 0)
        return {u"Informe um Parâmetro do Plano de Produção!"_s, u"COD_PARAM"_s};
    if (p.itens.isEmpty())
        return {u"Informe ao menos um produto para o plano de vendas!"_s, u"COD_PROD"_s};
    // Written as a negated "greater than" so that a NaN quantity is refused together with zero and
    // negative ones.
    for (const ItemPlanoVendas &i : p.itens)
        if (!(i.qtd > 0))
            return {u"Impossível salvar produtos com quantidade igual ou menor a zero."_s,
                    u"ITENS"_s};
    // Compares an item only with those before it, so it never clashes with itself and a duplicate
    // is caught at its second appearance. With products 5, 7, 5 the third item is checked against
    // 5 and 7 and refused.
    for (qsizetype i = 0; i < p.itens.size(); ++i)
        if (const QString r = RecusaItemPlanoVendas(p.itens.at(i), p.itens.mid(0, i));
            !r.isEmpty())
            return {r, u"ITENS"_s};
    // The set must belong to the plan's branch as well as to the company. A code that is not found
    // there gets the same message as a missing one.
    QSqlQuery q = db.exec(u"SELECT DT_PLANO_INI, DT_PLANO_FIM FROM PCP_PARAM WHERE COD_EMP = ?"
                          " AND COD_DIV = ? AND COD_PARAM = ?"_s,
                          {empresa, p.filial, p.codParam});
    if (!q.next())
        return {u"Informe um Parâmetro do Plano de Produção!"_s, u"COD_PARAM"_s};
    // The period always comes from the parameter set, so dates the caller put in the plan are
    // overwritten.
    p.dtIni = q.value(0).toDate();
    p.dtFim = q.value(1).toDate();
    ExigeTamanho(u"DESCRICAO"_s, p.descricao, 30);
    return {};
}

} // namespace

// The routine name stored with the audit rows of plans, items and links. A different text would
// separate new audit rows from those already recorded.
QString RotinaPlanoVendas()
{
    return u"UF_frmPCPPlanoVendas"_s;
}

// The position in the list equals the SugestaoQtd value, so the order must follow the enum.
QStringList TextosSugestaoQtd()
{
    return {u"0 - Nenhuma"_s, u"1 - Venda na data base"_s,
            u"2 - Média de venda nos últimos X meses"_s, u"3 - Pedidos em Carteira"_s};
}

// Counts the company's parameter sets, in whichever branch, that end today or later. Today is
// taken at midnight from the server's clock, so a set whose last day is today still counts.
QString RecusaNovoPlanoVendas(db::Database &db, int empresa)
{
    const QDate hoje = db::DataHoraServidor(db).date();
    const int vigentes = db.scalar(u"SELECT COUNT(*) FROM PCP_PARAM WHERE COD_EMP = ? AND"
                                   " DT_PLANO_FIM >= ?"_s,
                                   {empresa, dia(hoje)})
                             .toInt();
    return vigentes > 0 ? QString()
                        : u"Necessário cadastrar um parâmetro de produção para o período atual"
                          " antes de continuar! Caminho: PCP - Tabelas - Parâmetros"_s;
}

// Only modes 1 and 2 have inputs to check; the others pass at once. In mode 1 equal dates are
// accepted, giving a base period of one day, and only the start is compared with today, so the end
// may lie in the future.
RecusaPcp RecusaSugestao(int modo, const QDate &dtIniSug, const QDate &dtFimSug, int meses,
                         const QDate &hoje)
{
    if (modo == int(SugestaoQtd::VendaDataBase)) {
        if (dtIniSug > dtFimSug)
            return {u"Data base inicial não pode ser maior que a data base final no cálculo da"
                    " sugestão de quantidade!"_s,
                    u"DT_INI_SUG"_s};
        if (dtIniSug > hoje)
            return {u"Data base inicial não pode ser maior que a data de hoje no cálculo da"
                    " sugestão de quantidade!"_s,
                    u"DT_INI_SUG"_s};
    }
    if (modo == int(SugestaoQtd::MediaUltimosMeses) && meses <= 0)
        return {u"Informe o número de meses para o cálculo da sugestão de quantidade!"_s,
                u"ULT_X_MESES"_s};
    return {};
}

// Sums sales per product over a range of days and, in mode 2, turns the sum into a monthly
// average. An empty product list, another mode or a month count of zero or less gives an empty
// result without touching the database, which also keeps the later division away from zero.
QHash<int, double> SugestaoQuantidades(db::Database &db, int empresa, int filial, int modo,
                                       const QDate &dtIniSug, const QDate &dtFimSug, int meses,
                                       const QList<int> &produtos)
{
    QHash<int, double> out;
    if (produtos.isEmpty() || (modo != int(SugestaoQtd::VendaDataBase) &&
                               modo != int(SugestaoQtd::MediaUltimosMeses)))
        return out;
    const bool media = modo == int(SugestaoQtd::MediaUltimosMeses);
    if (media && meses <= 0)
        return out;
    const QDate hoje = db::DataHoraServidor(db).date();
    // The average looks back by calendar months from the server's today, and addMonths falls back
    // to the month's last day where needed: 3 months before 31 May is the last day of February.
    const QDate de = media ? hoje.addMonths(-meses) : dtIniSug;
    const QDate ate = media ? hoje : dtFimSug;
    // The items' product is a text column: the codes are bound as texts.
    QVariantList params{empresa, dia(de), dia(ate.addDays(1)), filial};
    for (int p : produtos)
        params << QString::number(p);
    QSqlQuery q =
        db.exec(u"SELECT I.COD_PROD, SUM(COALESCE(I.QTD, 0)) FROM PV_PEDIDO P JOIN"
                " PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED WHERE"
                " P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ? AND P.COD_DIV = ? AND"
                " COALESCE(P.SITUACAO, '') = 'F' AND I.CANCELADO = 'N' AND I.COD_PROD IN (%1)"
                " GROUP BY I.COD_PROD"_s.arg(marcas(produtos.size())),
                params);
    while (q.next()) {
        const double soma = q.value(1).toDouble();
        // The text code is trimmed before it becomes the integer key callers look up. In mode 2,
        // 100 sold over 3 months gives 33.333; mode 1 returns the plain sum. Products without
        // sales have no row and stay out of the hash.
        out.insert(q.value(0).toString().trimmed().toInt(),
                   media ? ArredondaValor(soma / meses, 3) : soma);
    }
    return out;
}

// Tree and post are tested with EXISTS instead of joins, so a product with several tree or post
// rows still comes back once. The quantity is left at 0, which GravaPlanoVendas refuses, so the
// caller has to fill it in.
std::optional<ItemPlanoVendas> ProdutoParaPlanoVendas(db::Database &db, int empresa, int filial,
                                                      int codProd)
{
    QSqlQuery q = db.exec(u"SELECT P.DESCRICAO, P.UNID FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND"
                          " P.COD_PROD = ? AND EXISTS (SELECT 1 FROM PCP_ARVORE_PRODUTOS A WHERE"
                          " A.COD_EMP = P.COD_EMP AND A.COD_PROD = P.COD_PROD) AND EXISTS (SELECT"
                          " 1 FROM PCP_PROD_POSTO_TRAB L WHERE L.COD_EMP = P.COD_EMP AND"
                          " L.COD_DIV = ? AND L.COD_PROD = P.COD_PROD)"_s,
                          {empresa, codProd, filial});
    if (!q.next())
        return std::nullopt;
    ItemPlanoVendas i;
    i.codProd = codProd;
    i.descricao = q.value(0).toString();
    i.unid = q.value(1).toString();
    return i;
}

// Serves both the adding of one product and the save, where confere passes just the items that
// come earlier. The list must therefore not contain the item being tested.
QString RecusaItemPlanoVendas(const ItemPlanoVendas &item, const QList<ItemPlanoVendas> &itens)
{
    if (item.codProd <= 0)
        return u"Informe o produto!"_s;
    for (const ItemPlanoVendas &i : itens)
        if (i.codProd == item.codProd)
            return u"Produto "_s + item.descricao + u" já existe no Plano de Vendas!"_s;
    return {};
}

// Adds the quantities of the links to the items and leaves the links as they are, so a second call
// on the same plan would count them again. Call it once for a given set of links.
void IncorporaPedidosAoPlano(PlanoVendas &plano)
{
    for (const PedidoPlanoVendas &l : plano.pedidos) {
        auto it = std::find_if(plano.itens.begin(), plano.itens.end(),
                               [&](const ItemPlanoVendas &i) { return i.codProd == l.codProd; });
        if (it != plano.itens.end()) {
            // An item of 10 without a suggestion that meets a link of 4 ends with quantity 14 and
            // suggestion 4. It keeps its own mode, so a typed row stays a typed row.
            it->qtd += l.qtd;
            it->qtdSugerida = it->qtdSugerida.value_or(0) + l.qtd;
            continue;
        }
        ItemPlanoVendas novo;
        novo.codProd = l.codProd;
        novo.unid = l.unid;
        novo.qtd = l.qtd;
        novo.qtdSugerida = l.qtd;
        novo.sugestaoQtd = int(SugestaoQtd::PedidosCarteira);
        // Appended at once so that later links find it: two links of 3 and 2 for a product not yet
        // in the plan give one row of 5, not two rows that the save would refuse as duplicates.
        plano.itens << novo;
    }
}

// Validation and the rights check come before the transaction, so a refused plan writes nothing.
// The caller's plan is changed along the way: description, period and, when new, its code.
RecusaPcp GravaPlanoVendas(db::Database &db, PlanoVendas &p, const UsuarioPcp &quem)
{
    if (RecusaPcp r = confere(db, p, quem.empresa); !r.aceita())
        return r;
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    // Decided once, before the code can change: after gravaCabecalho a new plan no longer has code
    // 0, and testing it again would take it for an existing one.
    const bool novo = p.codPlano == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 8,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    const int original = p.codPlano;
    db::runWithRetries(db, [&] {
        // This block can run more than once. Restoring the code lets a new plan whose earlier
        // attempt was rolled back start again from 0 and draw a fresh number.
        p.codPlano = original;
        db::Transaction tx(db);
        // Read before the header is written, since the audit row needs the earlier values to set
        // against the new ones. For an existing plan an empty image means that the row is gone,
        // and the save stops.
        const ImagemLinha antes = novo ? ImagemLinha() : imagemPlano(db, quem.empresa, p.codPlano);
        if (!novo && antes.isEmpty())
            throw Error(u"Plano de vendas %1 não encontrado."_s.arg(p.codPlano));
        gravaCabecalho(db, p, novo, quem);
        const ImagemLinha depois = imagemPlano(db, quem.empresa, p.codPlano);
        GravaAuditoriaPcp(db, RotinaPlanoVendas(), kPlano, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes, depois), ImagemAtual(depois));
        gravaItens(db, p, quem);
        gravaPedidos(db, p, quem);
        tx.commit();
    });
    return {};
}

// Records the audit images and removes the links, the items and finally the header, all in one
// transaction, so a failure in between leaves the plan whole.
void ExcluiPlanoVendas(db::Database &db, int codPlano, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 8, app::Direito::Excluir);
    db::Transaction tx(db);
    QSqlQuery itens = db.exec(u"SELECT COD_PROD FROM PCP_PLANO_VENDAS_ITENS WHERE COD_EMP = ? AND"
                              " COD_PLANO = ? ORDER BY COD_PROD"_s,
                              {quem.empresa, codPlano});
    // The codes are collected first, so the item query has been read to its end before further
    // statements run on the same connection.
    QList<int> produtos;
    while (itens.next())
        produtos << itens.value(0).toInt();
    for (int prod : produtos)
        GravaAuditoriaPcp(db, RotinaPlanoVendas(), kItens, quem.nome, u"EXCLUIR"_s, QString(),
                          ImagemAtual(LeImagemLinha(
                              db, u"SELECT * FROM PCP_PLANO_VENDAS_ITENS WHERE COD_EMP = ? AND"
                                  " COD_PLANO = ? AND COD_PROD = ?"_s,
                              {quem.empresa, codPlano, prod})));
    // The header image has to be taken before the deletes; afterwards there would be no row left
    // to record.
    const ImagemLinha linha = imagemPlano(db, quem.empresa, codPlano);
    db.exec(u"DELETE FROM PCP_PLANO_VENDAS_PEDIDO WHERE COD_EMP = ? AND COD_PLANO_VENDAS = ?"_s,
            {quem.empresa, codPlano});
    db.exec(u"DELETE FROM PCP_PLANO_VENDAS_ITENS WHERE COD_EMP = ? AND COD_PLANO = ?"_s,
            {quem.empresa, codPlano});
    db.exec(u"DELETE FROM PCP_PLANO_VENDAS WHERE COD_EMP = ? AND COD_PLANO = ?"_s,
            {quem.empresa, codPlano});
    GravaAuditoriaPcp(db, RotinaPlanoVendas(), kPlano, quem.nome, u"EXCLUIR"_s, QString(),
                      ImagemAtual(linha));
    tx.commit();
}

// Loads a plan with three reads: header, items, links. Without a header row the result is nullopt
// and the other two reads are skipped. NULL dates come back as invalid QDate values and NULL
// months as 0.
std::optional<PlanoVendas> LePlanoVendas(db::Database &db, int empresa, int codPlano)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, DESCRICAO, COD_PARAM, DT_INI, DT_FIM, SUGESTAO_QTD,"
                          " DT_INI_SUG, DT_FIM_SUG, ULT_X_MESES FROM PCP_PLANO_VENDAS WHERE"
                          " COD_EMP = ? AND COD_PLANO = ?"_s,
                          {empresa, codPlano});
    if (!q.next())
        return std::nullopt;
    PlanoVendas p;
    p.codPlano = codPlano;
    p.filial = q.value(0).toInt();
    p.descricao = q.value(1).toString();
    p.codParam = q.value(2).toInt();
    p.dtIni = q.value(3).toDate();
    p.dtFim = q.value(4).toDate();
    p.sugestaoQtd = q.value(5).toInt();
    p.dtIniSug = q.value(6).toDate();
    p.dtFimSug = q.value(7).toDate();
    p.ultXMeses = q.value(8).toInt();
    // The left join keeps an item whose product is no longer registered; it then shows an empty
    // description.
    QSqlQuery i = db.exec(u"SELECT I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD, I.SUGESTAO_QTD,"
                          " I.DT_INI_SUG, I.DT_FIM_SUG, I.ULT_X_MESES, I.QTD_SUGERIDA FROM"
                          " PCP_PLANO_VENDAS_ITENS I LEFT JOIN CE_PRODUTOS P ON P.COD_EMP ="
                          " I.COD_EMP AND P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND"
                          " I.COD_PLANO = ? ORDER BY I.COD_PROD"_s,
                          {empresa, codPlano});
    while (i.next()) {
        ItemPlanoVendas item;
        item.codProd = i.value(0).toInt();
        item.descricao = i.value(1).toString();
        item.unid = i.value(2).toString();
        item.qtd = i.value(3).toDouble();
        item.sugestaoQtd = i.value(4).toInt();
        item.dtIniSug = i.value(5).toDate();
        item.dtFimSug = i.value(6).toDate();
        item.ultXMeses = i.value(7).toInt();
        if (!i.value(8).isNull())
            item.qtdSugerida = i.value(8).toDouble();
        p.itens << item;
    }
    QSqlQuery l = db.exec(u"SELECT COD_DIV, COD_PED, ITEM, COD_PROD, UNID, QTD FROM"
                          " PCP_PLANO_VENDAS_PEDIDO WHERE COD_EMP = ? AND COD_PLANO_VENDAS = ?"
                          " ORDER BY COD_PED, ITEM"_s,
                          {empresa, codPlano});
    while (l.next())
        p.pedidos << PedidoPlanoVendas{l.value(0).toInt(), l.value(1).toInt(), l.value(2).toInt(),
                                       l.value(3).toInt(), l.value(4).toString(),
                                       l.value(5).toDouble()};
    return p;
}

// Only builds the statement and its parameters; PesquisaPlanosVendasCadastro runs them. Each
// search mode adds its own condition and ORDER BY, with the plan code as tie-breaker where another
// column leads.
ConsultaPcp ConsultaPlanosVendasCadastro(int empresa, BuscaPlanoVendas busca, const QString &texto,
                                         bool semelhanca, const QDate &de, const QDate &ate)
{
    QString sql = u"SELECT * FROM PCP_PLANO_VENDAS WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    switch (busca) {
    case BuscaPlanoVendas::Todos:
        sql += u" ORDER BY COD_PLANO"_s;
        break;
    case BuscaPlanoVendas::Descricao:
        if (semelhanca) {
            // No placeholder is written here because the text from likeOperator brings it,
            // matching the one pattern added below. Both sides are in capitals, so the search
            // ignores case.
            sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND UPPER(DESCRICAO) = ?"_s;
            params << texto.toUpper();
        }
        sql += u" ORDER BY DESCRICAO, COD_PLANO"_s;
        break;
    case BuscaPlanoVendas::Periodo:
        // Finds plans lying wholly inside the period, not those that merely overlap it. The end is
        // compared with the next midnight, so a plan ending on the last day is included.
        sql += u" AND DT_INI >= ? AND DT_FIM < ? ORDER BY DT_INI, COD_PLANO"_s;
        params << dia(de) << dia(ate.addDays(1));
        break;
    }
    return {sql, params};
}

db::RowSet PesquisaPlanosVendasCadastro(db::Database &db, int empresa, BuscaPlanoVendas busca,
                                        const QString &texto, bool semelhanca, const QDate &de,
                                        const QDate &ate)
{
    return ExecutaConsultaPcp(db, ConsultaPlanosVendasCadastro(empresa, busca, texto, semelhanca,
                                                               de, ate));
}

// An inner join, so an open batch whose itinerary is not registered also gives nullopt. An
// itinerary with a blank description gives an empty text instead, which callers must not read as
// "not found".
std::optional<QString> ItinerarioLoteAberto(db::Database &db, int empresa, int codLote)
{
    QSqlQuery q = db.exec(u"SELECT I.ITNDES FROM VD_LOTE_CADPED L JOIN LG_ITINERARIO I ON"
                          " I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD WHERE L.COD_EMP = ? AND"
                          " L.COD_LOTE = ? AND L.SITUACAO = '0'"_s,
                          {empresa, codLote});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

// Whether a movement type was ticked arrives separately because an empty tiposMovimento means "no
// filter", so the list alone cannot show that nothing was chosen. Only the inputs of the selected
// criterion are checked, and equal dates pass.
QString RecusaFiltroPedidosCarteira(const FiltroPedidosCarteira &f, bool algumTipoMarcado)
{
    using Por = FiltroPedidosCarteira::Por;
    if (!algumTipoMarcado)
        return u"Informe o Tipo de Movimento!"_s;
    if (f.por == Por::Lote && f.codLote <= 0)
        return u"Informe o lote!"_s;
    if (f.por == Por::Cliente && f.codCli <= 0)
        return u"Informe o cliente!"_s;
    if ((f.por == Por::DataEntrega || f.por == Por::DataPedido) && f.de > f.ate)
        return u"Data inicial não pode ser maior que a data final!"_s;
    return {};
}

// Builds one statement whose parameters are appended in the same order as the text: company,
// branch, movement types, criterion, plan. The item conditions sit inside EXISTS, so an order with
// several matching items still yields one row.
db::RowSet PedidosEmCarteira(db::Database &db, const FiltroPedidosCarteira &f)
{
    using Por = FiltroPedidosCarteira::Por;
    QString sql =
        u"SELECT P.COD_EMP, P.COD_DIV, P.COD_PED, P.COD_CLI, C.NOME_FANTASIA FROM PV_PEDIDO P"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE"
        " P.COD_EMP = ? AND P.COD_DIV = ? AND P.SITUACAO IN ('A', 'S', 'P')"_s;
    QVariantList params{f.empresa, f.filial};
    if (!f.tiposMovimento.isEmpty()) {
        sql += u" AND P.TIPO_MOVTO IN (%1)"_s.arg(marcas(f.tiposMovimento.size()));
        for (int t : f.tiposMovimento)
            params << t;
    }
    switch (f.por) {
    case Por::Lote:
        sql += u" AND P.COD_LOTE = ?"_s;
        params << f.codLote;
        break;
    case Por::Cliente:
        sql += u" AND P.COD_CLI = ?"_s;
        params << f.codCli;
        break;
    case Por::DataEntrega:
        sql += u" AND P.DT_ENTREGA >= ? AND P.DT_ENTREGA < ?"_s;
        params << dia(f.de) << dia(f.ate.addDays(1));
        break;
    case Por::DataPedido:
        sql += u" AND P.DATA >= ? AND P.DATA < ?"_s;
        params << dia(f.de) << dia(f.ate.addDays(1));
        break;
    }
    // A producible item: not cancelled, its product with a tree and a post in the branch.
    sql += u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM I JOIN PCP_ARVORE_PRODUTOS A ON A.COD_EMP ="
           " I.COD_EMP AND CAST(A.COD_PROD AS VARCHAR(25)) = I.COD_PROD JOIN PCP_PROD_POSTO_TRAB L"
           " ON L.COD_EMP = A.COD_EMP AND L.COD_DIV = P.COD_DIV AND L.COD_PROD = A.COD_PROD WHERE"
           " I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED AND I.CANCELADO = 'N')"
           " AND NOT EXISTS (SELECT 1 FROM PCP_PLANO_VENDAS_PEDIDO V WHERE V.COD_EMP = P.COD_EMP"
           " AND V.COD_PED = P.COD_PED AND V.COD_PLANO_VENDAS <> ?)"_s;
    // Excludes orders linked to a plan other than this one, and one linked item is enough to hide
    // the whole order. An order linked to plan 3 stays visible while plan 3 is edited, but not for
    // a new plan, whose code 0 differs from 3.
    params << f.codPlano;
    QSqlQuery q = db.exec(sql, params);
    db::RowSet r = db::RowSet::fromQuery(q);
    // Ordered here: ordered by the key, the engine would read the company's orders by it
    // instead of the filter's index.
    std::sort(r.rows.begin(), r.rows.end(), [](const QVariantList &a, const QVariantList &b) {
        // Column 2 is COD_PED in the SELECT above, so a change to that column list has to be
        // followed here.
        return a.value(2).toInt() < b.value(2).toInt();
    });
    return r;
}

// Turns the items of the chosen orders into links. The branch does not filter anything here: it is
// only copied into the links, so the caller should pass orders of that branch, as
// PedidosEmCarteira returns them. An empty order list returns early, before an empty IN clause
// could be built.
QList<PedidoPlanoVendas> ItensPedidosEmCarteira(db::Database &db, int empresa, int filial,
                                                const QList<int> &pedidos,
                                                QHash<int, QString> *descricoes)
{
    QList<PedidoPlanoVendas> out;
    if (pedidos.isEmpty())
        return out;
    QVariantList params{empresa};
    for (int p : pedidos)
        params << p;
    QSqlQuery q = db.exec(u"SELECT I.COD_PED, I.ITEM, A.COD_PROD, PR.DESCRICAO, PR.UNID,"
                          " COALESCE(I.QTD, 0) FROM PV_PED_ITEM I JOIN PCP_ARVORE_PRODUTOS A ON"
                          " A.COD_EMP = I.COD_EMP AND CAST(A.COD_PROD AS VARCHAR(25)) = I.COD_PROD"
                          " JOIN CE_PRODUTOS PR ON PR.COD_EMP = A.COD_EMP AND PR.COD_PROD ="
                          " A.COD_PROD WHERE I.COD_EMP = ? AND I.COD_PED IN (%1) AND I.CANCELADO"
                          " = 'N' ORDER BY I.COD_PED, I.ITEM"_s.arg(marcas(pedidos.size())),
                          params);
    while (q.next()) {
        // The product code comes from the tree table, where it is a number, since the order item
        // holds it as text. The unit is the one in the product's registration.
        out << PedidoPlanoVendas{filial, q.value(0).toInt(), q.value(1).toInt(),
                                 q.value(2).toInt(), q.value(4).toString(), q.value(5).toDouble()};
        // Links carry no description, so a caller that wants to show one passes this map, keyed by
        // product. A product found in several orders is simply written again.
        if (descricoes)
            descricoes->insert(q.value(2).toInt(), q.value(3).toString());
    }
    return out;
}

} // namespace tarvo::production
