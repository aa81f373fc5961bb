/*
 * Stores product trees as a header row plus input rows and label rows under one company and tree
 * code, and reads, copies, searches and deletes them. A save checks the tree in memory, completes
 * it from the master product, then locks that product and looks for a duplicate or a circular
 * formula before writing. The header is written first because a new tree gets its code there;
 * inputs and labels are then replaced under that code. Refusals come back as a RecusaPcp naming
 * the field, while a stored tree that has vanished raises an error.
 */
#include "production/arvore_produtos.h"

#include "catalogue/fiscal_consistency.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Both names go into the audit rows as the table concerned, and the first also selects the
// sequence that new tree codes are drawn from.
const QString kArvore = u"PCP_ARVORE_PRODUTOS"_s;
const QString kItens = u"PCP_ARVORE_PRODUTOS_ITENS"_s;

// Builds the placeholders of an IN list: 3 gives "?, ?, ?". The caller must bind exactly n values
// and keep n above zero, since an empty IN () is not standard SQL.
QString lista(qsizetype n)
{
    QStringList marcas(n, u"?"_s);
    return marcas.join(u", "_s);
}

// The save takes an empty image to mean that the tree no longer exists.
ImagemLinha imagemArvore(db::Database &db, int empresa, int codArvore)
{
    return LeImagemLinha(db, u"SELECT * FROM PCP_ARVORE_PRODUTOS WHERE COD_EMP = ? AND"
                             " COD_ARVORE = ?"_s,
                         {empresa, codArvore});
}

// Every stored input of the tree, as its audit image.
QList<ImagemLinha> imagensItens(db::Database &db, int empresa, int codArvore)
{
    QList<ImagemLinha> out;
    QSqlQuery q = db.exec(u"SELECT COD_PROD FROM PCP_ARVORE_PRODUTOS_ITENS WHERE COD_EMP = ? AND"
                          " COD_ARVORE = ? ORDER BY COD_PROD"_s,
                          {empresa, codArvore});
    // The codes are collected first, so the query over them is finished before another one is run
    // for each row.
    QList<int> produtos;
    while (q.next())
        produtos << q.value(0).toInt();
    for (int p : produtos)
        out << LeImagemLinha(db, u"SELECT * FROM PCP_ARVORE_PRODUTOS_ITENS WHERE COD_EMP = ? AND"
                                 " COD_ARVORE = ? AND COD_PROD = ?"_s,
                             {empresa, codArvore, p});
    return out;
}

// Checks that need no database. The first refusal wins, and its second text names the field
// concerned.
RecusaPcp confere(const ArvoreProdutos &a)
{
    if (a.codProd <= 0)
        return {u"Informe o produto mestre da Árvore de Produtos!"_s, u"COD_PROD"_s};
    if (a.qtd == 0)
        return {u"Informe a quantidade do produto mestre da Árvore de Produtos!"_s, u"QTD"_s};
    if (const QString r = RecusaPerda(a.perda); !r.isEmpty())
        return {r, u"PERDA"_s};
    if (a.insumos.isEmpty())
        return {u"Informe ao menos um item para a Árvore de Produtos!"_s, u"ITENS"_s};
    for (qsizetype i = 0; i < a.insumos.size(); ++i) {
        if (a.insumos.at(i).codProd == a.codProd)
            return {u"Produto mestre da Árvore de Produtos não pode ser cadastrado como um item"
                    " de Composição/Decomposição!"_s,
                    u"ITENS"_s};
        // Each input is compared only with those before it, so it never meets itself: with
        // products 20, 30, 20 the first two pass and the third is refused because 20 is already in
        // the list.
        if (const QString r = RecusaInsumoArvore(a.insumos.at(i), a.insumos.mid(0, i));
            !r.isEmpty())
            return {r, u"ITENS"_s};
    }
    return {};
}

// Deletes the stored inputs and labels and inserts those in memory, so a row removed by the user
// needs no separate delete. It must run after gravaCabecalho, which gives a new tree its code, and
// inside the caller's transaction, or a failure halfway would leave the tree without its rows.
void gravaFilhos(db::Database &db, const ArvoreProdutos &a, int empresa, const QString &usuario)
{
    db.exec(u"DELETE FROM PCP_ARVORE_PRODUTOS_ITENS WHERE COD_EMP = ? AND COD_ARVORE = ?"_s,
            {empresa, a.codArvore});
    for (const InsumoArvore &i : a.insumos) {
        // The input's post is its lowest one in the tree's branch, looked up again at every save.
        // MIN over no rows still returns one row holding null, and an input without a post is then
        // stored with an integer null.
        const QVariant posto = db.scalar(u"SELECT MIN(COD_POSTO) FROM PCP_PROD_POSTO_TRAB WHERE"
                                         " COD_EMP = ? AND COD_DIV = ? AND COD_PROD = ?"_s,
                                         {empresa, a.filial, i.codProd});
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD, PERDA, COD_POSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {empresa, a.filial, a.codArvore, i.codProd, i.unid, i.qtd, i.perda,
                 posto.isNull() ? QVariant(QMetaType(QMetaType::Int)) : posto});
        // Read back after the insert, so the audit image shows what the table really holds. The
        // previous image stays empty because the row has just been inserted anew.
        const ImagemLinha linha = LeImagemLinha(
            db, u"SELECT * FROM PCP_ARVORE_PRODUTOS_ITENS WHERE COD_EMP = ? AND COD_ARVORE = ?"
                " AND COD_PROD = ?"_s,
            {empresa, a.codArvore, i.codProd});
        GravaAuditoriaPcp(db, RotinaArvoreProdutos(), kItens, usuario, u"SALVAR"_s, QString(),
                          ImagemAtual(linha));
    }
    db.exec(u"DELETE FROM PCP_ARVORE_PRODUTOS_ETIQUETAS WHERE COD_EMP = ? AND COD_ARVORE = ?"_s,
            {empresa, a.codArvore});
    // Repeated codes and codes of zero or below are passed over: 5, 0, 5, 8 stores 5 and 8.
    QSet<int> vistas;
    for (int e : a.etiquetas) {
        if (e <= 0 || vistas.contains(e))
            continue;
        vistas.insert(e);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ETIQUETAS (COD_EMP, COD_ARVORE, COD_ETIQUETA)"
                " VALUES (?, ?, ?)"_s,
                {empresa, a.codArvore, e});
    }
}

// Both statements share the first twelve values, so their order must match the column lists of the
// INSERT and the UPDATE alike. The last two, user and server time, land in the _CAD columns for a
// new tree and in the _ALT columns for a change, which keeps the creation data as it was.
void gravaCabecalho(db::Database &db, ArvoreProdutos &a, bool novo, const UsuarioPcp &quem)
{
    const QVariantList valores{a.filial,  a.codProd,   a.unid,      a.qtd,       a.tipo,
                               a.prodFinal, a.codPosto, a.perda,    a.textoAux1, a.textoAux2,
                               quem.nome, db::DataHoraServidor(db)};
    if (novo) {
        // Written into `a` at once, because the audit image and gravaFilhos look the tree up by
        // this code.
        a.codArvore = ProximoCodigoPcp(db, kArvore, u"COD_ARVORE"_s, quem.empresa);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_DIV, COD_PROD, UNID, QTD, TIPO,"
                " PROD_FINAL, COD_POSTO, PERDA, TEXTO_AUX1, TEXTO_AUX2, USUARIO_CAD, DATAHORA_CAD,"
                " COD_EMP, COD_ARVORE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                valores + QVariantList{quem.empresa, a.codArvore});
    } else {
        db.exec(u"UPDATE PCP_ARVORE_PRODUTOS SET COD_DIV = ?, COD_PROD = ?, UNID = ?, QTD = ?,"
                " TIPO = ?, PROD_FINAL = ?, COD_POSTO = ?, PERDA = ?, TEXTO_AUX1 = ?,"
                " TEXTO_AUX2 = ?, USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? AND"
                " COD_ARVORE = ?"_s,
                valores + QVariantList{quem.empresa, a.codArvore});
    }
}

} // namespace

// Audit rows are stored under this text, so changing it would separate new rows from those already
// written.
QString RotinaArvoreProdutos()
{
    return u"UF_frmPCPArvoreFormul"_s;
}

QString RecusaPerda(double perda)
{
    return perda > 100 ? u"Perda não pode ser maior que 100% !"_s : QString();
}

// `outros` must not hold the input itself, or it would be refused as its own duplicate; a caller
// that changes an existing row has to leave that row out of the list.
QString RecusaInsumoArvore(const InsumoArvore &insumo, const QList<InsumoArvore> &outros)
{
    if (insumo.codProd <= 0)
        return u"Informe o produto!"_s;
    for (const InsumoArvore &o : outros)
        if (o.codProd == insumo.codProd)
            return u"Produto já existe na Árvore de Produtos!"_s;
    // The negated form also refuses a NaN quantity, which a test for `qtd <= 0` would let through.
    if (!(insumo.qtd > 0))
        return u"Quantidade deve ser maior que zero!"_s;
    return RecusaPerda(insumo.perda);
}

std::optional<MestreArvore> MestreDaArvore(db::Database &db, int empresa, int filial, int codProd)
{
    // The branch is bound first because its placeholder stands in the JOIN, ahead of those in the
    // WHERE.
    QSqlQuery q = db.exec(u"SELECT P.DESCRICAO, P.UNID, P.TIPO_ITEM, L.COD_POSTO FROM CE_PRODUTOS"
                          " P JOIN PCP_PROD_POSTO_TRAB L ON L.COD_EMP = P.COD_EMP AND L.COD_PROD ="
                          " P.COD_PROD AND L.COD_DIV = ? WHERE P.COD_EMP = ? AND P.COD_PROD = ?"
                          " ORDER BY L.COD_POSTO"_s,
                          {filial, empresa, codProd});
    // The rows differ only in the post and come in post order, so a product linked to posts 7 and
    // 3 yields 3. The save uses that post when the tree names none.
    while (q.next())
        if (catalogue::tipoItemProducao(q.value(2).toString()))
            return MestreArvore{q.value(0).toString(), q.value(1).toString(), q.value(3).toInt()};
    return std::nullopt;
}

// Unlike the master, an input needs no link to a post here. A missing product and one of another
// type give the same empty answer, so the caller cannot tell them apart.
std::optional<ProdutoInsumoArvore> InsumoDaArvore(db::Database &db, int empresa, int codProd)
{
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, UNID, TIPO_ITEM FROM CE_PRODUTOS WHERE COD_EMP = ?"
                          " AND COD_PROD = ?"_s,
                          {empresa, codProd});
    if (!q.next() || !catalogue::tipoItemProducao(q.value(2).toString()))
        return std::nullopt;
    return ProdutoInsumoArvore{q.value(0).toString(), q.value(1).toString(),
                               catalogue::textoTipoItemMaiusculo(q.value(2).toString())};
}

// Notes for each product reached the one it came from, level by level, until the master turns up
// or no new product is left. A product enters `veioDe` only once, so loops that do not pass
// through the master cannot keep the search going.
QList<int> CicloFormulacao(db::Database &db, int empresa, int mestre, const QList<int> &insumos)
{
    // Breadth first, one read of the next level's inputs for the whole level.
    QHash<int, int> veioDe; // product → the product whose formula reached it
    QList<int> nivel;
    for (int i : insumos)
        if (!veioDe.contains(i)) {
            veioDe.insert(i, mestre);
            nivel << i;
        }
    while (!nivel.isEmpty() && !veioDe.contains(mestre)) {
        // The order follows the placeholders: company, master, then one value for each product of
        // the level. The loop condition keeps the level from being empty, so the IN list has at
        // least one entry.
        QVariantList params{empresa, mestre};
        for (int p : nivel)
            params << p;
        QSqlQuery q = db.exec(u"SELECT A.COD_PROD, I.COD_PROD FROM PCP_ARVORE_PRODUTOS A JOIN"
                              " PCP_ARVORE_PRODUTOS_ITENS I ON I.COD_EMP = A.COD_EMP AND"
                              " I.COD_ARVORE = A.COD_ARVORE WHERE A.COD_EMP = ? AND A.COD_PROD"
                              " <> ? AND A.COD_PROD IN (%1) ORDER BY A.COD_PROD, I.COD_PROD"_s
                                  .arg(lista(nivel.size())),
                              params);
        QList<int> proximo;
        while (q.next()) {
            const int pai = q.value(0).toInt();
            const int filho = q.value(1).toInt();
            if (veioDe.contains(filho))
                continue;
            veioDe.insert(filho, pai);
            proximo << filho;
        }
        nivel = proximo;
    }
    if (!veioDe.contains(mestre))
        return {};
    // Walks back from the master and puts each product in front. For master 10 with input 20,
    // where 20 uses 30 and 30 uses 10, the walk visits 30 and 20, and the path becomes 10, 20, 30,
    // 10.
    QList<int> caminho{mestre};
    for (int p = veioDe.value(mestre); p != mestre; p = veioDe.value(p))
        caminho.prepend(p);
    caminho.prepend(mestre);
    return caminho;
}

// A product whose description is not found still appears in the path by its code.
QString MensagemCicloFormulacao(db::Database &db, int empresa, const QList<int> &ciclo)
{
    QStringList nomes;
    for (int p : ciclo)
        nomes << u"%1 - %2"_s.arg(p).arg(app::DescricaoProduto(db, empresa, p).value_or(QString()));
    return u"A formulação é circular: %1. Nenhum item pode levar de volta ao produto mestre"
           " por outras árvores."_s.arg(nomes.join(u" → "_s));
}

// The in-memory checks and the master's lookup come before the lock, so an incomplete tree is
// refused without making other desks wait. `a` is changed on the way: an absent post or unit is
// taken from the master, even if the save is refused later.
RecusaPcp GravaArvoreProdutos(db::Database &db, ArvoreProdutos &a, const UsuarioPcp &quem)
{
    if (RecusaPcp r = confere(a); !r.aceita())
        return r;
    const std::optional<MestreArvore> mestre = MestreDaArvore(db, quem.empresa, a.filial, a.codProd);
    if (!mestre)
        return {u"Produto não cadastrado ou não vinculado a um Posto de Trabalho da filial"
                " selecionada!"_s,
                u"COD_PROD"_s};
    if (a.codPosto <= 0)
        a.codPosto = mestre->codPosto;
    if (a.unid.isEmpty())
        a.unid = mestre->unid;
    ExigeTamanho(u"TEXTO_AUX1"_s, a.textoAux1, 4000);
    ExigeTamanho(u"TEXTO_AUX2"_s, a.textoAux2, 4000);
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    // Decided once, before the save assigns a code. It selects the right that is demanded as well
    // as the INSERT or the UPDATE.
    const bool novo = a.codArvore == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 7,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    QList<int> produtosInsumos;
    for (const InsumoArvore &i : a.insumos)
        produtosInsumos << i.codProd;
    const int original = a.codArvore;
    RecusaPcp recusa;
    // The block may run again after a failed attempt, so the code given to a new tree and any
    // refusal from the earlier run are cleared first.
    db::runWithRetries(db, [&] {
        a.codArvore = original;
        recusa = {};
        db::Transaction tx(db);
        // One tree a product: the second desk waits here and then finds the first one's tree.
        db::lockCounter(db, u"PCP_ARVORE_PRODUTOS.COD_PROD"_s,
                        u"%1|%2"_s.arg(quem.empresa).arg(a.codProd));
        const QVariant outra = db.scalar(u"SELECT COD_ARVORE FROM PCP_ARVORE_PRODUTOS WHERE"
                                         " COD_EMP = ? AND COD_PROD = ?"_s,
                                         {quem.empresa, a.codProd});
        // A stored tree finds itself here and passes: tree 4 saved again finds 4. A new tree still
        // has code 0, so any tree found for the product refuses it.
        if (!outra.isNull() && outra.toInt() != a.codArvore) {
            recusa = {u"Produto já existente na árvore. Impossível cadastrá-lo em duplicidade."_s,
                      u"COD_PROD"_s};
            // Leaves without a commit; both refusals come before the first write to the tree's
            // tables.
            return;
        }
        if (const QList<int> ciclo = CicloFormulacao(db, quem.empresa, a.codProd, produtosInsumos);
            !ciclo.isEmpty()) {
            recusa = {MensagemCicloFormulacao(db, quem.empresa, ciclo), u"ITENS"_s};
            return;
        }
        const ImagemLinha antes = novo ? ImagemLinha() : imagemArvore(db, quem.empresa, a.codArvore);
        // Without this stop the UPDATE would match no row, and the inputs would then be inserted
        // under a code that has no header.
        if (!novo && antes.isEmpty())
            throw Error(u"Árvore de produtos %1 não encontrada."_s.arg(a.codArvore));
        gravaCabecalho(db, a, novo, quem);
        const ImagemLinha depois = imagemArvore(db, quem.empresa, a.codArvore);
        GravaAuditoriaPcp(db, RotinaArvoreProdutos(), kArvore, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes, depois), ImagemAtual(depois));
        gravaFilhos(db, a, quem.empresa, quem.nome);
        tx.commit();
    });
    // Only an accepted save tidies the list in memory; after a refusal the user's rows stay as
    // they were.
    if (recusa.aceita())
        a.etiquetas.removeAll(0);
    return recusa;
}

void ExcluiArvoreProdutos(db::Database &db, int codArvore, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 7, app::Direito::Excluir);
    db::Transaction tx(db);
    // The images must be read before the deletes below, since afterwards there would be nothing
    // left to audit.
    for (const ImagemLinha &item : imagensItens(db, quem.empresa, codArvore))
        GravaAuditoriaPcp(db, RotinaArvoreProdutos(), kItens, quem.nome, u"EXCLUIR"_s, QString(),
                          ImagemAtual(item));
    const ImagemLinha linha = imagemArvore(db, quem.empresa, codArvore);
    // A table name cannot be bound as a parameter, so it is put into the text from this fixed
    // list. The header goes last, after the rows that carry its code.
    for (const char *tabela : {"PCP_ARVORE_PRODUTOS_ITENS", "PCP_ARVORE_PRODUTOS_ETIQUETAS",
                               "PCP_ARVORE_PRODUTOS"})
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_ARVORE = ?"_s.arg(
                    QLatin1String(tabela)),
                {quem.empresa, codArvore});
    GravaAuditoriaPcp(db, RotinaArvoreProdutos(), kArvore, quem.nome, u"EXCLUIR"_s, QString(),
                      ImagemAtual(linha));
    tx.commit();
}

// Columns are read by position, so the SELECT list and the indexes must change together. Inputs
// and labels come back sorted by code, not in the order they were entered.
std::optional<ArvoreProdutos> LeArvoreProdutos(db::Database &db, int empresa, int codArvore)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_PROD, UNID, QTD, TIPO, PROD_FINAL, COD_POSTO,"
                          " PERDA, TEXTO_AUX1, TEXTO_AUX2 FROM PCP_ARVORE_PRODUTOS WHERE COD_EMP ="
                          " ? AND COD_ARVORE = ?"_s,
                          {empresa, codArvore});
    if (!q.next())
        return std::nullopt;
    ArvoreProdutos a;
    a.codArvore = codArvore;
    a.filial = q.value(0).toInt();
    a.codProd = q.value(1).toInt();
    a.unid = q.value(2).toString();
    a.qtd = q.value(3).toDouble();
    a.tipo = q.value(4).toString();
    a.prodFinal = q.value(5).toString();
    a.codPosto = q.value(6).toInt();
    a.perda = q.value(7).toDouble();
    a.textoAux1 = q.value(8).toString();
    a.textoAux2 = q.value(9).toString();
    QSqlQuery i = db.exec(u"SELECT COD_PROD, UNID, QTD, PERDA FROM PCP_ARVORE_PRODUTOS_ITENS"
                          " WHERE COD_EMP = ? AND COD_ARVORE = ? ORDER BY COD_PROD"_s,
                          {empresa, codArvore});
    while (i.next())
        a.insumos << InsumoArvore{i.value(0).toInt(), i.value(1).toString(),
                                  i.value(2).toDouble(), i.value(3).toDouble()};
    QSqlQuery e = db.exec(u"SELECT COD_ETIQUETA FROM PCP_ARVORE_PRODUTOS_ETIQUETAS WHERE COD_EMP"
                          " = ? AND COD_ARVORE = ? ORDER BY COD_ETIQUETA"_s,
                          {empresa, codArvore});
    while (e.next())
        a.etiquetas << e.value(0).toInt();
    return a;
}

// The code stays 0, so saving the copy inserts a new tree. Master product and quantity are left
// unset, and the save refuses the copy until both are given. If the source tree is not found, the
// result is an empty tree of the branch.
ArvoreProdutos CopiaArvoreProdutos(db::Database &db, int empresa, int codArvore, int filial)
{
    ArvoreProdutos copia;
    copia.filial = filial;
    if (const std::optional<ArvoreProdutos> a = LeArvoreProdutos(db, empresa, codArvore)) {
        copia.insumos = a->insumos;
        copia.etiquetas = a->etiquetas;
    }
    return copia;
}

ConsultaPcp ConsultaArvoresProdutos(int empresa, bool porCodigo, const QString &texto,
                                    bool semelhanca, bool todos)
{
    // The inner join leaves out trees whose product is not registered, while the left join keeps
    // those without a post. Any type other than 'D' is shown as COMPOSIÇÃO.
    QString sql = u"SELECT A.*, P.DESCRICAO AS DESC_PROD, T.DESCRICAO AS DESC_POSTO, CASE WHEN"
                  " A.TIPO = 'D' THEN 'DECOMPOSIÇÃO' ELSE 'COMPOSIÇÃO' END AS DESC_TIPO, CASE"
                  " WHEN A.PROD_FINAL = 'S' THEN 'SIM' ELSE 'NÃO' END AS DESC_PROD_FINAL FROM"
                  " PCP_ARVORE_PRODUTOS A JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND"
                  " P.COD_PROD = A.COD_PROD LEFT JOIN PCP_POSTO_TRAB T ON T.COD_EMP = A.COD_EMP"
                  " AND T.COD_POSTO = A.COD_POSTO WHERE A.COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (!todos && !texto.trimmed().isEmpty()) {
        if (porCodigo) {
            bool ok = false;
            const int codigo = texto.trimmed().toInt(&ok);
            sql += u" AND A.COD_PROD = ?"_s;
            // Text that is not a number searches for -1, which finds nothing because a tree is
            // saved only with a product code above zero.
            params << (ok ? codigo : -1);
        } else if (semelhanca) {
            // The operator text has to bring its own placeholder, as exactly one parameter is
            // added for it.
            sql += u" AND UPPER(P.DESCRICAO)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND UPPER(P.DESCRICAO) = ?"_s;
            params << texto.toUpper();
        }
    }
    // The product code settles the order between equal descriptions.
    sql += porCodigo ? u" ORDER BY A.COD_PROD"_s : u" ORDER BY P.DESCRICAO, A.COD_PROD"_s;
    return {sql, params};
}

db::RowSet PesquisaArvoresProdutos(db::Database &db, int empresa, bool porCodigo,
                                   const QString &texto, bool semelhanca, bool todos)
{
    return ExecutaConsultaPcp(db, ConsultaArvoresProdutos(empresa, porCodigo, texto, semelhanca,
                                                          todos));
}

// COD_LAYOUT from these rows is what a tree keeps in `etiquetas`.
db::RowSet LayoutsEtiquetaArvore(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT COD_LAYOUT, NOME_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP"
                          " = ? AND COD_DIV = ? AND TIPO_ETIQUETA = 1 ORDER BY NOME_LAYOUT"_s,
                          {empresa, filial});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::production
