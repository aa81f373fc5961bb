/*
 * Keeps the ordered list of work posts a product passes through in a branch: edits happen on an
 * in-memory SequenciaFabricacao, and one transaction then checks it, writes the header and
 * replaces the lines. Adding, removing and moving touch memory alone, so nothing is stored until
 * GravaSequenciaFabricacao runs. Audit rows are built from row images read before and after a
 * change, which ties those reads to their place among the statements. The two list queries share
 * one filter, and the printed report depends on its query's order for both its groups and its
 * count of products.
 */
#include "production/sequencia_fabricacao.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

const QString kSeq = u"PCP_SEQ_FABRIC_PROD"_s;
const QString kSeqPosto = u"PCP_SEQ_FABRIC_PROD_POSTO"_s;

// Shared by the check inside the transaction and by the handler of the unique key's violation, so
// the user reads the same refusal whichever of the two catches the duplicate.
QString mensagemProdutoDuplicado()
{
    return u"Produto duplicado. Operação Cancelada."_s;
}

// The sort is stable, so lines with an equal SEQ keep the order they had in the list.
void ordenaPorSeq(SequenciaFabricacao &s)
{
    std::stable_sort(s.linhas.begin(), s.linhas.end(),
                     [](const LinhaSequencia &a, const LinhaSequencia &b) { return a.seq < b.seq; });
}

ImagemLinha imagemSeq(db::Database &db, int empresa, int codSeq)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_SEQ_FABRIC_PROD WHERE COD_EMP = ? AND COD_SEQ = ?"_s,
                         {empresa, codSeq});
}

ImagemLinha imagemSeqPosto(db::Database &db, int empresa, int codSeq, int codPosto)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_SEQ_FABRIC_PROD_POSTO WHERE COD_EMP = ? AND COD_SEQ"
                         " = ? AND COD_POSTO = ?"_s,
                         {empresa, codSeq, codPosto});
}

// The refusals read inside the save's transaction, in the window's order.
RecusaPcp confereSequencia(db::Database &db, const SequenciaFabricacao &s, int empresa)
{
    // The sequence's own code is left out of the count, so saving an existing one again is not
    // taken for a duplicate of itself.
    if (db.scalar(u"SELECT COUNT(*) FROM PCP_SEQ_FABRIC_PROD WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND COD_PROD = ? AND COD_SEQ <> ?"_s,
                  {empresa, s.filial, s.codProd, s.codSeq})
            .toInt() > 0)
        return {mensagemProdutoDuplicado(), u"COD_PROD"_s};
    // One placeholder per line, with the post codes after the company and branch, in the order the
    // statement takes them. The list cannot be empty here, because the save refuses a sequence
    // without lines first and an empty IN () is not valid SQL.
    QStringList marcas;
    QVariantList postos{empresa, s.filial};
    for (const LinhaSequencia &l : s.linhas) {
        marcas << u"?"_s;
        postos << l.codPosto;
    }
    // The count must equal the number of lines: with three lines and only two of their posts
    // registered in the branch, 2 <> 3 refuses the save. This catches a branch changed after the
    // posts were chosen. A post repeated in the list would be refused too, since IN matches its
    // row once.
    if (db.scalar(u"SELECT COUNT(*) FROM PCP_POSTO_TRAB WHERE COD_EMP = ? AND COD_DIV = ? AND"
                  " COD_POSTO IN (%1)"_s.arg(marcas.join(u", "_s)),
                  postos)
            .toInt() != s.linhas.size())
        return {u"Postos/Maquinas anteriormente cadastrados não existe para a filial atualmente"
                " desejada. Operação Cancelada."_s,
                u"COD_DIV"_s};
    // It is enough that the product is registered at one post of the branch; the posts in the
    // lines are not compared with those registrations.
    if (db.scalar(u"SELECT COUNT(*) FROM PCP_PROD_POSTO_TRAB WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND COD_PROD = ?"_s,
                  {empresa, s.filial, s.codProd})
            .toInt() == 0)
        return {u"Por favor, realize o cadastro das informações em Produto/Material por Posto de"
                " Trabalho antes de sequência-lás."_s,
                u"COD_PROD"_s};
    return {};
}

// Replaces the stored lines as a whole instead of working out which changed. It opens no
// transaction of its own and relies on the caller's, without which a failure after the DELETE
// would leave the header with no lines or only some.
void gravaLinhas(db::Database &db, const SequenciaFabricacao &s, const UsuarioPcp &quem)
{
    // The old images are keyed by post and must be read before the DELETE below; after it every
    // line would look newly added in the audit.
    QHash<int, ImagemLinha> antes;
    for (const LinhaSequencia &l : s.linhas)
        antes.insert(l.codPosto, imagemSeqPosto(db, quem.empresa, s.codSeq, l.codPosto));
    db.exec(u"DELETE FROM PCP_SEQ_FABRIC_PROD_POSTO WHERE COD_EMP = ? AND COD_SEQ = ?"_s,
            {quem.empresa, s.codSeq});
    for (const LinhaSequencia &l : s.linhas) {
        db.exec(u"INSERT INTO PCP_SEQ_FABRIC_PROD_POSTO (COD_EMP, COD_DIV, COD_SEQ, COD_PROD,"
                " COD_POSTO, SEQ) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {quem.empresa, s.filial, s.codSeq, s.codProd, l.codPosto, l.seq});
        // The line is read back after the INSERT, so the audit holds the row as the table stored
        // it and not the values that were sent.
        const ImagemLinha depois = imagemSeqPosto(db, quem.empresa, s.codSeq, l.codPosto);
        GravaAuditoriaPcp(db, RotinaSequenciaFabricacao(), kSeqPosto, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes.value(l.codPosto), depois), ImagemAtual(depois));
    }
}

} // namespace

QString RotinaSequenciaFabricacao()
{
    return u"UF_frmPCPSeqFabric"_s;
}

RecusaPcp AdicionaPostoSequencia(SequenciaFabricacao &s, int codPosto, const QString &descricao)
{
    if (codPosto <= 0 || descricao.trimmed().isEmpty())
        return {u"Informe o posto!"_s, u"COD_POSTO"_s};
    // The new number comes from the highest SEQ and not from the number of lines, because removals
    // leave gaps: with 1 and 3 left, the next is 4, while counting the lines would give 3 again.
    int maior = 0;
    for (const LinhaSequencia &l : std::as_const(s.linhas)) {
        if (l.codPosto == codPosto)
            return {u"Posto/Máquina já existente no Sequenciamento de Fabricação do Produto!"_s,
                    u"COD_POSTO"_s};
        maior = std::max(maior, l.seq);
    }
    s.linhas << LinhaSequencia{codPosto, descricao, maior + 1};
    return {};
}

void RemovePostoSequencia(SequenciaFabricacao &s, int codPosto)
{
    s.linhas.removeIf([codPosto](const LinhaSequencia &l) { return l.codPosto == codPosto; });
}

bool MovePostoSequencia(SequenciaFabricacao &s, int codPosto, bool cima)
{
    // Neighbours are found by position, so the list has to be in SEQ order before the line is
    // looked up.
    ordenaPorSeq(s);
    const auto it = std::find_if(s.linhas.begin(), s.linhas.end(),
                                 [codPosto](const LinhaSequencia &l) { return l.codPosto == codPosto; });
    if (it == s.linhas.end())
        return false;
    const qsizetype i = it - s.linhas.begin();
    // The first line moved up gives -1 and the last moved down gives the list's size; both are
    // turned away below before the list is indexed.
    const qsizetype j = cima ? i - 1 : i + 1;
    if (j < 0 || j >= s.linhas.size())
        return false;
    // Only the numbers change hands, so gaps survive: in posts A=1, B=2, C=5, moving C up gives
    // A=1, C=2, B=5. The sort that follows brings the positions back in line with the numbers.
    std::swap(s.linhas[i].seq, s.linhas[j].seq);
    ordenaPorSeq(s);
    return true;
}

RecusaPcp GravaSequenciaFabricacao(db::Database &db, SequenciaFabricacao &s, const UsuarioPcp &quem)
{
    if (s.codProd <= 0)
        return {u"Por favor, selecione um produto."_s, u"COD_PROD"_s};
    if (s.linhas.isEmpty())
        return {u"Por favor, selecione ao menos um Posto/Máquina."_s, u"COD_POSTO"_s};
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    // Decided once, before the transaction assigns a code; testing codSeq again later would take a
    // new sequence for an existing one.
    const bool novo = s.codSeq == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 6,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    RecusaPcp recusa;
    // Kept so that a failed or repeated attempt can put back the code the caller passed in, 0 for
    // a new sequence.
    const int original = s.codSeq;
    try {
        db::runWithRetries(db, [&] {
            // The block may run more than once. Without this reset, a second attempt at a new
            // sequence would run its checks with the code drawn by the attempt that was undone.
            s.codSeq = original;
            db::Transaction tx(db);
            // A refusal leaves the block without a commit and without an exception, so it is not
            // retried; it is returned to the caller after the block.
            if ((recusa = confereSequencia(db, s, quem.empresa)); !recusa.aceita())
                return;
            ImagemLinha antes;
            // Both statements below take these four values first and the company and sequence code
            // last, so one list serves the INSERT and the UPDATE. Their column order must stay in
            // step with it; only the user and time columns differ, USUARIO_CAD and DT_HR_CAD
            // against USUARIO_ALT and DT_HR_ALT.
            const QVariantList valores{s.filial, s.codProd, quem.nome, db::DataHoraServidor(db)};
            if (novo) {
                // The code is drawn inside the transaction and written straight into the caller's
                // object, because the header and the lines are stored with it.
                s.codSeq = ProximoCodigoPcp(db, kSeq, u"COD_SEQ"_s, quem.empresa);
                db.exec(u"INSERT INTO PCP_SEQ_FABRIC_PROD (COD_DIV, COD_PROD, USUARIO_CAD,"
                        " DT_HR_CAD, COD_EMP, COD_SEQ) VALUES (?, ?, ?, ?, ?, ?)"_s,
                        valores + QVariantList{quem.empresa, s.codSeq});
            } else {
                // The image serves twice: as the audit's earlier state, and as proof that the row
                // exists. An UPDATE that matches no row raises no error, and the lines would then
                // be inserted under a missing header.
                antes = imagemSeq(db, quem.empresa, s.codSeq);
                if (antes.isEmpty())
                    throw Error(u"Sequência de fabricação %1 não encontrada."_s.arg(s.codSeq));
                db.exec(u"UPDATE PCP_SEQ_FABRIC_PROD SET COD_DIV = ?, COD_PROD = ?, USUARIO_ALT"
                        " = ?, DT_HR_ALT = ? WHERE COD_EMP = ? AND COD_SEQ = ?"_s,
                        valores + QVariantList{quem.empresa, s.codSeq});
            }
            const ImagemLinha depois = imagemSeq(db, quem.empresa, s.codSeq);
            GravaAuditoriaPcp(db, RotinaSequenciaFabricacao(), kSeq, quem.nome, u"SALVAR"_s,
                              ImagemAnterior(antes, depois), ImagemAtual(depois));
            // The lines go in after the header and before the commit, so the two are stored
            // together or not at all.
            gravaLinhas(db, s, quem);
            tx.commit();
        });
    } catch (const std::exception &e) {
        // Nothing was stored, so the caller's object gets its code back and can be saved again as
        // new. A unique violation becomes an ordinary refusal, since the count made earlier cannot
        // see a row another connection has not committed yet; other errors go on to the caller.
        s.codSeq = original;
        // Another desk sequenced the product in the branch meanwhile.
        if (db::isUniqueViolation(e))
            return {mensagemProdutoDuplicado(), u"COD_PROD"_s};
        throw;
    }
    if (!recusa.aceita())
        s.codSeq = original;
    return recusa;
}

void ExcluiSequenciaFabricacao(db::Database &db, int codSeq, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 6, app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        QSqlQuery q = db.exec(u"SELECT COD_POSTO FROM PCP_SEQ_FABRIC_PROD_POSTO WHERE COD_EMP = ?"
                              " AND COD_SEQ = ? ORDER BY SEQ"_s,
                              {quem.empresa, codSeq});
        // The post codes are gathered before the loop that reads images and writes audit rows, so
        // this query is finished when the other statements start on the same connection.
        QList<int> postos;
        while (q.next())
            postos << q.value(0).toInt();
        // The images have to be read while the rows still exist, so the audit of the lines comes
        // before their DELETE. The earlier state is left empty and the deleted row is given as the
        // current one.
        for (int p : std::as_const(postos))
            GravaAuditoriaPcp(db, RotinaSequenciaFabricacao(), kSeqPosto, quem.nome, u"EXCLUIR"_s,
                              QString(),
                              ImagemAtual(imagemSeqPosto(db, quem.empresa, codSeq, p)));
        const ImagemLinha cabecalho = imagemSeq(db, quem.empresa, codSeq);
        // Lines first, then the header, so that no line is left pointing at a header already gone.
        db.exec(u"DELETE FROM PCP_SEQ_FABRIC_PROD_POSTO WHERE COD_EMP = ? AND COD_SEQ = ?"_s,
                {quem.empresa, codSeq});
        db.exec(u"DELETE FROM PCP_SEQ_FABRIC_PROD WHERE COD_EMP = ? AND COD_SEQ = ?"_s,
                {quem.empresa, codSeq});
        GravaAuditoriaPcp(db, RotinaSequenciaFabricacao(), kSeq, quem.nome, u"EXCLUIR"_s,
                          QString(), ImagemAtual(cabecalho));
        tx.commit();
    });
}

std::optional<SequenciaFabricacao> LeSequenciaFabricacao(db::Database &db, int empresa, int codSeq)
{
    QSqlQuery c = db.exec(u"SELECT COD_DIV, COD_PROD FROM PCP_SEQ_FABRIC_PROD WHERE COD_EMP = ?"
                          " AND COD_SEQ = ?"_s,
                          {empresa, codSeq});
    if (!c.next())
        return std::nullopt;
    SequenciaFabricacao s{codSeq, c.value(0).toInt(), c.value(1).toInt(), {}};
    // The LEFT JOIN keeps a line whose post is no longer registered in the branch; it comes back
    // with an empty description and is not dropped from the sequence.
    QSqlQuery l = db.exec(u"SELECT L.COD_POSTO, P.DESCRICAO, L.SEQ FROM PCP_SEQ_FABRIC_PROD_POSTO L"
                          " LEFT JOIN PCP_POSTO_TRAB P ON P.COD_EMP = L.COD_EMP AND P.COD_DIV ="
                          " L.COD_DIV AND P.COD_POSTO = L.COD_POSTO WHERE L.COD_EMP = ? AND"
                          " L.COD_DIV = ? AND L.COD_PROD = ? AND L.COD_SEQ = ? ORDER BY L.SEQ"_s,
                          {empresa, s.filial, s.codProd, codSeq});
    while (l.next())
        s.linhas << LinhaSequencia{l.value(0).toInt(), l.value(1).toString(), l.value(2).toInt()};
    return s;
}

namespace {

// Appends its condition to a statement that must already have a WHERE and use the aliases S for
// the sequence and P for the product. It has to run before the ORDER BY is added, and its value
// goes after the company in the parameters.
void filtroSequencias(ConsultaPcp &c, const QString &texto, bool porCodigo, bool semelhanca,
                      bool todos)
{
    const QString t = texto.trimmed();
    if (todos || t.isEmpty())
        return;
    // A code is compared as text only for the partial search, so 12 finds 12, 112 and 1200; the
    // exact search further down compares the number itself.
    const QString coluna = porCodigo ? u"CAST(S.COD_PROD AS VARCHAR(12))"_s : u"UPPER(P.DESCRICAO)"_s;
    if (semelhanca) {
        c.sql += u" AND %1"_s.arg(coluna) + db::likeOperator();
        c.params << db::likeContains(porCodigo ? t : t.toUpper());
    } else if (porCodigo) {
        c.sql += u" AND S.COD_PROD = ?"_s;
        c.params << t.toInt();
    } else {
        // Both sides are put in upper case, which makes the search by description ignore case.
        c.sql += u" AND UPPER(P.DESCRICAO) = ?"_s;
        c.params << t.toUpper();
    }
}

} // namespace

ConsultaPcp ConsultaSequencias(int empresa, const QString &texto, bool porCodigo, bool semelhanca,
                               bool todos)
{
    // COALESCE keeps the branch's number on screen when its name is missing, since joining a text
    // with NULL gives NULL. The LEFT JOINs likewise keep sequences whose product or branch is not
    // found.
    ConsultaPcp c{u"SELECT CAST(S.COD_DIV AS VARCHAR(10)) || ' - ' || COALESCE(D.RAZAO_SOCIAL, '')"
                  " AS FILIAL, S.COD_PROD, P.DESCRICAO, P.UNID, S.USUARIO_CAD, S.DT_HR_CAD,"
                  " S.USUARIO_ALT, S.DT_HR_ALT, S.COD_EMP, S.COD_DIV, S.COD_SEQ FROM"
                  " PCP_SEQ_FABRIC_PROD S LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = S.COD_EMP AND"
                  " P.COD_PROD = S.COD_PROD LEFT JOIN TDIVISAO D ON D.COD_EMP = S.COD_EMP AND"
                  " D.COD_DIV = S.COD_DIV WHERE S.COD_EMP = ?"_s,
                  {empresa}};
    filtroSequencias(c, texto, porCodigo, semelhanca, todos);
    c.sql += porCodigo ? u" ORDER BY S.COD_PROD, S.COD_DIV"_s : u" ORDER BY P.DESCRICAO, S.COD_DIV"_s;
    return c;
}

ConsultaPcp ConsultaImpressaoSequencias(int empresa, const QString &texto, bool porCodigo,
                                        bool semelhanca, bool todos)
{
    // The lines come by an inner JOIN, so a sequence without lines does not appear in the print
    // although the list shows it.
    ConsultaPcp c{u"SELECT CAST(S.COD_DIV AS VARCHAR(10)) || ' - ' || COALESCE(D.RAZAO_SOCIAL, '')"
                  " AS FILIAL, S.COD_DIV, S.COD_PROD, P.DESCRICAO, P.UNID, L.SEQ, L.COD_POSTO,"
                  " T.DESCRICAO AS DESC_POSTO FROM PCP_SEQ_FABRIC_PROD S JOIN"
                  " PCP_SEQ_FABRIC_PROD_POSTO L ON L.COD_EMP = S.COD_EMP AND L.COD_SEQ ="
                  " S.COD_SEQ LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = S.COD_EMP AND P.COD_PROD ="
                  " S.COD_PROD LEFT JOIN PCP_POSTO_TRAB T ON T.COD_EMP = L.COD_EMP AND"
                  " T.COD_POSTO = L.COD_POSTO LEFT JOIN TDIVISAO D ON D.COD_EMP = S.COD_EMP AND"
                  " D.COD_DIV = S.COD_DIV WHERE S.COD_EMP = ?"_s,
                  {empresa}};
    filtroSequencias(c, texto, porCodigo, semelhanca, todos);
    // The report breaks its groups and counts products on consecutive rows, so this order is part
    // of its contract. COD_PROD after the description keeps two products of the same name from
    // mixing their lines.
    c.sql += u" ORDER BY S.COD_DIV, P.DESCRICAO, S.COD_PROD, L.SEQ"_s;
    return c;
}

report::Document ImprimeSequenciasFabricacao(const db::RowSet &linhas, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    // CabecalhoPcp draws into the band and returns where the report's own lines start, and that
    // value becomes the band's height.
    r.pageHeader().height(CabecalhoPcp(r.pageHeader(), largura,
                                       u":: PCP - Sequência de Fabricação x Produto ::"_s, e));
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    r.setGroup(u"COD_DIV"_s);
    r.groupHeader()
        .height(6)
        .text(0, 1, u"Filial"_s, report::reportFont(9, true))
        .field(14, 1, 150, u"FILIAL"_s, QString(), report::Align::Left, report::reportFont(9, true));
    report::GroupLevel &produto = r.addGroup(u"GRUPO_PRODUTO"_s);
    produto.grouping.keepTogether = true;
    produto.header.height(12)
        .text(0, 1, u"Produto"_s, titulo)
        .field(16, 1, 130, u"PRODUTO"_s, QString(), report::Align::Left, normal)
        .text(150, 1, u"Unid"_s, titulo)
        .field(160, 1, 20, u"UNID"_s, QString(), report::Align::Left, normal)
        .text(0, 6.5, u"Sequência"_s, titulo)
        .text(25, 6.5, u"Posto de Trabalho"_s, titulo)
        .line(0, 11, largura, 11);
    produto.footer.height(2);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 18, u"SEQ"_s, QString(), report::Align::Right, normal)
        .field(25, 0.5, 150, u"POSTO"_s, QString(), report::Align::Left, normal);
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(0, 2.5, u"Total de Registros :"_s, titulo)
        .sum(35, 2.5, 20, u"UM"_s, u"0"_s, titulo, report::TextSource::ReportSum);
    report::ReportRun run(r);
    QString anterior;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const auto v = [&](const char16_t *c) { return linhas.value(i, QString::fromUtf16(c)); };
        report::Row l;
        // The branch is part of the key, so a product sequenced in branches 1 and 2 gives 1/10 and
        // 2/10, two groups and two in the total, even when their rows follow each other.
        const QString grupo = v(u"COD_DIV").toString() + u'/' + v(u"COD_PROD").toString();
        l.insert(u"COD_DIV"_s, v(u"COD_DIV"));
        l.insert(u"FILIAL"_s, v(u"FILIAL"));
        l.insert(u"GRUPO_PRODUTO"_s, grupo);
        l.insert(u"PRODUTO"_s, v(u"COD_PROD").toString() + u" - "_s + v(u"DESCRICAO").toString());
        l.insert(u"UNID"_s, v(u"UNID"));
        l.insert(u"SEQ"_s, v(u"SEQ"));
        l.insert(u"POSTO"_s, v(u"COD_POSTO").toString() + u" - "_s + v(u"DESC_POSTO").toString());
        // The count is of products: one on each product's first line.
        l.insert(u"UM"_s, grupo != anterior ? 1 : 0);
        anterior = grupo;
        run.addRow(l);
    }
    return run.finish();
}

} // namespace tarvo::production
