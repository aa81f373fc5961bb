/*
 * Saves, deletes and lists work posts and the products made at each post. Both saves take the same
 * course: input refusals come back as a RecusaPcp, the right is checked, then a retried block
 * reads the old row, writes, reads the row back and records both images for the audit before the
 * commit. The Consulta functions build a statement and its parameters without touching the
 * database, and the Pesquisa functions run that same statement. A post is keyed by company and
 * code; a product row by company and the three fields of ChaveProdPosto, which a save may change.
 */
#include "production/postos_trabalho.h"

#include "catalogue/fiscal_consistency.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// These names go to the code generator and the audit. The statements below spell the tables out
// again, so a rename has to touch both places.
const QString kPostos = u"PCP_POSTO_TRAB"_s;
const QString kProdPosto = u"PCP_PROD_POSTO_TRAB"_s;

// "1 - RAZÃO SOCIAL" of the row's branch, empty when the branch is not found.
QString filialSql(const QString &alias)
{
    // The caller's statement must join TDIVISAO under the alias D; the argument is the alias of
    // the row whose branch is shown. A branch 3 that is found but has a null name gives "3 - ".
    return u"CASE WHEN D.COD_DIV IS NULL THEN '' ELSE CAST(%1.COD_DIV AS VARCHAR(10)) || ' - '"
           " || COALESCE(D.RAZAO_SOCIAL, '') END AS FILIAL"_s.arg(alias);
}

// Anything but a capital S is stored as N, so a lower-case s or a missing value switches the flag
// off.
QString sn(const QString &v)
{
    return v == u"S"_s ? u"S"_s : u"N"_s;
}

// Reads the whole stored row for the audit. GravaPostoTrabalho also takes an empty image as the
// sign that the post does not exist.
ImagemLinha imagemPosto(db::Database &db, int empresa, int codPosto)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_POSTO_TRAB WHERE COD_EMP = ? AND COD_POSTO = ?"_s,
                         {empresa, codPosto});
}

// Takes the key as an argument and not the row being saved, because the save looks up three things
// with it: a possible duplicate, the row under its old key and the row under its new one.
ImagemLinha imagemProdPosto(db::Database &db, int empresa, const ChaveProdPosto &c)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_PROD_POSTO_TRAB WHERE COD_EMP = ? AND COD_DIV = ?"
                         " AND COD_PROD = ? AND COD_POSTO = ?"_s,
                         {empresa, c.filial, c.codProd, c.codPosto});
}

// Equal, or containing the text literally.
QString comparacao(const QString &coluna, bool semelhanca)
{
    // Either form takes one parameter, the one padrao makes. Both must get the same semelhanca, or
    // the operator and the value no longer fit each other. The column is put in capitals here and
    // the text there, which makes the comparison blind to case.
    return semelhanca ? u" AND UPPER(%1)"_s.arg(coluna) + db::likeOperator()
                      : u" AND UPPER(%1) = ?"_s.arg(coluna);
}

QVariant padrao(const QString &texto, bool semelhanca)
{
    return semelhanca ? db::likeContains(texto.toUpper()) : texto.toUpper();
}

} // namespace

QString RotinaPostosTrabalho()
{
    return u"UF_frmPCPPostoTrab"_s;
}

QString RotinaProdutosPostoTrab()
{
    return u"UF_frmPCPProdPostotrab"_s;
}

QString TextoEstoqueIntermediario(bool controla)
{
    return controla ? u"Implica necessidade de apontamento de produção"_s
                    : u"Não implica necessidade de apontamento de produção"_s;
}

// A missing branch or name is returned as a refusal that names the field, while a post that has
// vanished is thrown as an Error. On success the refusal is empty and p holds the stored form of
// the name and, for a new post, its code.
RecusaPcp GravaPostoTrabalho(db::Database &db, PostoTrabalho &p, const UsuarioPcp &quem)
{
    if (p.filial <= 0)
        return {u"Informe a Filial."_s, u"COD_DIV"_s};
    // Trimming comes before both tests: a name of blanks alone is refused as empty, and outer
    // blanks do not count towards the 100 characters.
    p.descricao = p.descricao.trimmed().toUpper();
    if (p.descricao.isEmpty())
        return {u"Informe a Descrição do Posto de Trabalho."_s, u"DESCRICAO"_s};
    ExigeTamanho(u"DESCRICAO"_s, p.descricao, 100);
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    // Settled before the retried block, which writes to codPosto: tested inside it, a second
    // attempt at a new post could be taken for a change.
    const bool novo = p.codPosto == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 2,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    const int original = p.codPosto;
    db::runWithRetries(db, [&] {
        // A failed attempt may have left a drawn code in p. With the original put back, a new post
        // draws its code again instead of keeping one from a transaction that was not committed.
        p.codPosto = original;
        db::Transaction tx(db);
        // One list serves both statements, whose first six placeholders stand in the same order.
        // The last two values land in USUARIO_CAD and DT_HR_CAD on an insert but in USUARIO_ALT
        // and DT_HR_ALT on an update, so a change leaves the creation stamp as it was.
        const QVariantList valores{p.filial, p.descricao, p.equipeQtd, sn(p.estoqueInter),
                                   quem.nome, db::DataHoraServidor(db)};
        ImagemLinha antes;
        if (novo) {
            p.codPosto = ProximoCodigoPcp(db, kPostos, u"COD_POSTO"_s, quem.empresa);
            db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_DIV, DESCRICAO, EQUIPE_QTD, ESTOQUE_INTER,"
                    " USUARIO_CAD, DT_HR_CAD, COD_EMP, COD_POSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + QVariantList{quem.empresa, p.codPosto});
        } else {
            // Has to be read before the UPDATE, which overwrites the values the audit needs.
            // Without the empty test, an update of a missing post would change no row and still
            // look like a success.
            antes = imagemPosto(db, quem.empresa, p.codPosto);
            if (antes.isEmpty())
                throw Error(u"Posto de trabalho %1 não encontrado."_s.arg(p.codPosto));
            db.exec(u"UPDATE PCP_POSTO_TRAB SET COD_DIV = ?, DESCRICAO = ?, EQUIPE_QTD = ?,"
                    " ESTOQUE_INTER = ?, USUARIO_ALT = ?, DT_HR_ALT = ? WHERE COD_EMP = ? AND"
                    " COD_POSTO = ?"_s,
                    valores + QVariantList{quem.empresa, p.codPosto});
        }
        // Read back from the table and not built from p, so the audit shows what was stored. The
        // audit row is written before the commit, so that both are committed together.
        const ImagemLinha depois = imagemPosto(db, quem.empresa, p.codPosto);
        GravaAuditoriaPcp(db, RotinaPostosTrabalho(), kPostos, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes, depois), ImagemAtual(depois));
        tx.commit();
    });
    return {};
}

void ExcluiPostoTrabalho(db::Database &db, int codPosto, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 2, app::Direito::Excluir);
    db::Transaction tx(db);
    // The image is taken before the DELETE, since afterwards there is no row left to record.
    const ImagemLinha linha = imagemPosto(db, quem.empresa, codPosto);
    db.exec(u"DELETE FROM PCP_POSTO_TRAB WHERE COD_EMP = ? AND COD_POSTO = ?"_s,
            {quem.empresa, codPosto});
    // The deleted row goes where a save puts its new image, and the previous image stays empty.
    GravaAuditoriaPcp(db, RotinaPostosTrabalho(), kPostos, quem.nome, u"EXCLUIR"_s, QString(),
                      ImagemAtual(linha));
    tx.commit();
}

ConsultaPcp ConsultaPostosCadastro(int empresa, const QString &texto, bool semelhanca, bool todos)
{
    ConsultaPcp c{u"SELECT P.*, CASE WHEN P.ESTOQUE_INTER = 'S' THEN 'SIM' ELSE 'NÃO' END AS"
                  " DESC_ESTOQUE, "_s +
                      filialSql(u"P"_s) +
                      u" FROM PCP_POSTO_TRAB P LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND"
                      " D.COD_DIV = P.COD_DIV WHERE P.COD_EMP = ?"_s,
                  {empresa}};
    // The condition and its parameter are added together, or placeholders and values would fall
    // out of step. An empty text still adds the condition here, while
    // ConsultaProdutosPostoCadastro skips it.
    if (!todos) {
        c.sql += comparacao(u"P.DESCRICAO"_s, semelhanca);
        c.params << padrao(texto, semelhanca);
    }
    // The code settles the order of posts with the same name.
    c.sql += u" ORDER BY P.DESCRICAO, P.COD_POSTO"_s;
    return c;
}

db::RowSet PesquisaPostosTrabalho(db::Database &db, int empresa, const QString &texto,
                                  bool semelhanca, bool todos)
{
    return ExecutaConsultaPcp(db, ConsultaPostosCadastro(empresa, texto, semelhanca, todos));
}

std::optional<ProdutoPcp> ProdutoDaEmpresa(db::Database &db, int empresa, int codProd)
{
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, UNID, TIPO_ITEM FROM CE_PRODUTOS WHERE COD_EMP = ?"
                          " AND COD_PROD = ?"_s,
                          {empresa, codProd});
    if (!q.next())
        return std::nullopt;
    // The item type loses its outer blanks here, and GravaProdutoPostoTrabalho copies it in this
    // form into the post's row.
    return ProdutoPcp{codProd, q.value(0).toString(), q.value(1).toString(),
                      q.value(2).toString().trimmed()};
}

std::optional<QString> PostoDaFilial(db::Database &db, int empresa, int filial, int codPosto)
{
    // A post is found by company and code alone elsewhere, but here the branch must match too, so
    // a post of another branch counts as not found. That is how the product save refuses a post
    // that does not belong to the row's branch.
    QSqlQuery q = db.exec(u"SELECT DESCRICAO FROM PCP_POSTO_TRAB WHERE COD_EMP = ? AND COD_DIV ="
                          " ? AND COD_POSTO = ?"_s,
                          {empresa, filial, codPosto});
    if (!q.next())
        return std::nullopt;
    // A post with a null description still returns a value, an empty text, which callers can tell
    // from the nullopt of a missing post.
    return q.value(0).toString();
}

RecusaPcp GravaProdutoPostoTrabalho(db::Database &db, ProdutoPostoTrabalho &l,
                                    const UsuarioPcp &quem)
{
    if (l.chave.codProd <= 0)
        return {u"Por favor, selecione um produto."_s, u"COD_PROD"_s};
    if (l.chave.codPosto <= 0)
        return {u"Por favor, selecione um Posto/Máquina."_s, u"COD_POSTO"_s};
    // Unit and item type are taken from the product at each save, so changing an old row also
    // brings these two columns up to date with the product.
    const std::optional<ProdutoPcp> produto = ProdutoDaEmpresa(db, quem.empresa, l.chave.codProd);
    if (!produto)
        return {u"Produto não cadastrado"_s, u"COD_PROD"_s};
    if (!PostoDaFilial(db, quem.empresa, l.chave.filial, l.chave.codPosto))
        return {u"Posto/Máquina não cadastrado"_s, u"COD_POSTO"_s};
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    // The stored key decides between adding and changing. With it set, chave may differ from it,
    // and the save then moves the row to another branch, product or post.
    const bool novo = !l.original.has_value();
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 5,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    RecusaPcp recusa;
    db::runWithRetries(db, [&] {
        // Each attempt starts without a refusal, so the one returned belongs to the last attempt.
        recusa = {};
        db::Transaction tx(db);
        // The row is its key: another row holds it unless this is the same row unchanged.
        if ((novo || !(*l.original == l.chave)) && !imagemProdPosto(db, quem.empresa, l.chave).isEmpty()) {
            // Example: a row of branch 1, product 50, post 7 moved to post 8 is refused if 1/50/8
            // exists. Saved again as 1/50/7 it skips the lookup, which would otherwise find the
            // row itself and call it a duplicate.
            recusa = {u"Cadastro duplicado. Já existe um cadastro com mesmo produto e posto/máquina"
                      " para a mesma filial. Operação Cancelada."_s,
                      u"COD_PROD"_s};
            // Leaves the lambda, not the method: the refusal travels out through recusa, and
            // nothing has been written yet.
            return;
        }
        const QDateTime agora = db::DataHoraServidor(db);
        const QVariantList valores{produto->unid,        produto->tipoItem,  sn(l.estagioFinal),
                                   l.loteMin,            l.capacProducaoHr,  l.setupMin,
                                   sn(l.exigeApontamento), sn(l.baixaAutomatica), quem.nome, agora};
        // The new key. The INSERT takes the ten values and these four; the UPDATE sets the same
        // fourteen columns in the same order and then takes the old key's four values for its
        // WHERE.
        const QVariantList chave{quem.empresa, l.chave.filial, l.chave.codProd, l.chave.codPosto};
        ImagemLinha antes;
        if (novo) {
            db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (UNID, TIPO_ITEM, ESTAGIO_FINAL, LOTE_MIN,"
                    " CAPAC_PRODUCAO_HR, SETUP_MIN, EXIGE_APONTAMENTO, BAIXA_AUTOMATICA,"
                    " USUARIO_CAD, DATAHORA_CAD, COD_EMP, COD_DIV, COD_PROD, COD_POSTO) VALUES"
                    " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + chave);
        } else {
            // Until the UPDATE the row stands under its old key, so this read uses original, while
            // the read after the write uses chave.
            antes = imagemProdPosto(db, quem.empresa, *l.original);
            if (antes.isEmpty())
                throw Error(u"Produto/material do posto não encontrado."_s);
            db.exec(u"UPDATE PCP_PROD_POSTO_TRAB SET UNID = ?, TIPO_ITEM = ?, ESTAGIO_FINAL = ?,"
                    " LOTE_MIN = ?, CAPAC_PRODUCAO_HR = ?, SETUP_MIN = ?, EXIGE_APONTAMENTO = ?,"
                    " BAIXA_AUTOMATICA = ?, USUARIO_ALT = ?, DATAHORA_ALT = ?, COD_EMP = ?,"
                    " COD_DIV = ?, COD_PROD = ?, COD_POSTO = ? WHERE COD_EMP = ? AND COD_DIV = ?"
                    " AND COD_PROD = ? AND COD_POSTO = ?"_s,
                    valores + chave +
                        QVariantList{quem.empresa, l.original->filial, l.original->codProd,
                                     l.original->codPosto});
        }
        const ImagemLinha depois = imagemProdPosto(db, quem.empresa, l.chave);
        GravaAuditoriaPcp(db, RotinaProdutosPostoTrab(), kProdPosto, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes, depois), ImagemAtual(depois));
        tx.commit();
        // Set after the commit, when the row really stands under this key. A second save of the
        // same object then changes that row instead of inserting it again.
        l.original = l.chave;
    });
    return recusa;
}

RecusaPcp ExcluiProdutoPostoTrabalho(db::Database &db, const ChaveProdPosto &c,
                                     const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 5, app::Direito::Excluir);
    db::Transaction tx(db);
    // A tree's master made at the post, or an input taken from it.
    QSqlQuery arvore = db.exec(
        u"SELECT A.COD_ARVORE FROM PCP_ARVORE_PRODUTOS A WHERE A.COD_EMP = ? AND A.COD_DIV = ?"
        " AND A.COD_PROD = ? AND A.COD_POSTO = ? UNION SELECT I.COD_ARVORE FROM"
        " PCP_ARVORE_PRODUTOS_ITENS I WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_PROD = ?"
        " AND I.COD_POSTO = ?"_s,
        {quem.empresa, c.filial, c.codProd, c.codPosto, quem.empresa, c.filial, c.codProd,
         c.codPosto});
    // One tree is enough to refuse, and the first one returned is named in the message. This
    // return comes before the DELETE, so nothing has been changed.
    if (arvore.next())
        return {u"Erro ao excluir produto material pois o mesmo possui vinculo na Árvore de"
                " Produtos! Msg.Original: "_s +
                    u"o produto %1 no posto %2 é usado pela árvore %3."_s.arg(c.codProd)
                        .arg(c.codPosto)
                        .arg(arvore.value(0).toInt()),
                QString()};
    const ImagemLinha linha = imagemProdPosto(db, quem.empresa, c);
    db.exec(u"DELETE FROM PCP_PROD_POSTO_TRAB WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PROD = ?"
            " AND COD_POSTO = ?"_s,
            {quem.empresa, c.filial, c.codProd, c.codPosto});
    GravaAuditoriaPcp(db, RotinaProdutosPostoTrab(), kProdPosto, quem.nome, u"EXCLUIR"_s,
                      QString(), ImagemAtual(linha));
    tx.commit();
    return {};
}

ConsultaPcp ConsultaProdutosPostoCadastro(int empresa, bool porCodigo, const QString &texto,
                                          bool semelhanca, bool todos)
{
    // The product is an inner join, the post and the branch are left joins. A row whose product is
    // missing drops out of the list, while one whose post or branch is missing stays, with a null
    // DESC_POSTO or an empty FILIAL.
    QString sql =
        u"SELECT L.*, P.DESCRICAO AS DESC_PROD, T.DESCRICAO AS DESC_POSTO, "_s +
        filialSql(u"L"_s) +
        u", CASE WHEN L.ESTAGIO_FINAL = 'S' THEN 'SIM' ELSE 'NÃO' END AS DESC_ESTAGIO_FINAL,"
        " CASE WHEN L.EXIGE_APONTAMENTO = 'S' THEN 'SIM' ELSE 'NÃO' END AS DESC_APONTAMENTO"
        " FROM PCP_PROD_POSTO_TRAB L JOIN CE_PRODUTOS P ON P.COD_EMP = L.COD_EMP AND"
        " P.COD_PROD = L.COD_PROD LEFT JOIN PCP_POSTO_TRAB T ON T.COD_EMP = L.COD_EMP AND"
        " T.COD_DIV = L.COD_DIV AND T.COD_POSTO = L.COD_POSTO LEFT JOIN TDIVISAO D ON"
        " D.COD_EMP = L.COD_EMP AND D.COD_DIV = L.COD_DIV WHERE L.COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (!todos && !texto.trimmed().isEmpty()) {
        if (porCodigo) {
            bool ok = false;
            const int codigo = texto.trimmed().toInt(&ok);
            sql += u" AND L.COD_PROD = ?"_s;
            // A text that is no whole number, such as "12A", asks for product -1. The save takes
            // codes above zero only, so the list comes out empty instead of showing everything. A
            // search by code ignores semelhanca.
            params << (ok ? codigo : -1);
        } else {
            sql += comparacao(u"P.DESCRICAO"_s, semelhanca);
            params << padrao(texto, semelhanca);
        }
    }
    // Branch and post follow the code or the description, so the several rows of one product keep
    // a fixed order.
    sql += porCodigo ? u" ORDER BY L.COD_PROD, L.COD_DIV, L.COD_POSTO"_s
                     : u" ORDER BY P.DESCRICAO, L.COD_DIV, L.COD_POSTO"_s;
    return {sql, params};
}

db::RowSet PesquisaProdutosPostoTrabalho(db::Database &db, int empresa, bool porCodigo,
                                         const QString &texto, bool semelhanca, bool todos)
{
    const ConsultaPcp c = ConsultaProdutosPostoCadastro(empresa, porCodigo, texto, semelhanca, todos);
    QSqlQuery q = db.exec(c.sql, c.params);
    db::RowSet r = db::RowSet::fromQuery(q, 1);
    // The item type's text is made in code and not in the statement. The new name goes at the end
    // of the columns and one value at the end of each row, which keeps names and values in line.
    const qsizetype tipo = r.columnIndex(u"TIPO_ITEM"_s);
    r.columns << u"DESC_TIPO_ITEM"_s;
    for (QVariantList &row : r.rows)
        row << catalogue::textoTipoItemMaiusculo(row.value(tipo).toString());
    return r;
}

} // namespace tarvo::production
