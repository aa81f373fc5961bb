/*
 * Keeps two registers of work posts, available hours and direct labour, with the same path for
 * each: check the fields, check the user's right, then write the row and its audit row in one
 * retried transaction. Refusals about the entered fields come back as a value naming the field,
 * while a row missing on update throws. The list functions only build SQL with its bound values.
 * The two print functions take rows already fetched, turn them into report rows and run them
 * through a band layout. No state is kept between calls; everything travels in the arguments.
 */
#include "production/horas_mao_obra.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

#include <functional>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Used for the next code, the audit and the DELETE. The SELECT, INSERT and UPDATE texts spell the
// same table names out, so a renamed table must be changed in both places.
const QString kHoras = u"PCP_HRS_DISP_POSTO_TRAB"_s;
const QString kMaoObra = u"PCP_MAO_OBRA_DIRETA"_s;

// Dates are bound as midnight of the day. An invalid date becomes a null that still carries the
// date-time type, so an unfilled start or end is stored as NULL.
QVariant diaHoras(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0)))
                       : QVariant(QMetaType(QMetaType::QDateTime));
}

// Reads the whole row by its key, so a column added to the table enters the audit without a change
// here. An empty image means there is no such row, which the save relies on.
ImagemLinha imagemHoras(db::Database &db, int empresa, int cod)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_HRS_DISP_POSTO_TRAB WHERE COD_EMP = ? AND"
                         " COD_HRS_DISP = ?"_s,
                         {empresa, cod});
}

ImagemLinha imagemMaoObra(db::Database &db, int empresa, int cod)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_MAO_OBRA_DIRETA WHERE COD_EMP = ? AND COD_MO = ?"_s,
                         {empresa, cod});
}

// Adds one condition to a query that must already have its WHERE. The column goes in as SQL text,
// so callers pass fixed names; the searched text is bound. Both sides are put in upper case, which
// makes the search ignore case: "torno" finds "Torno".
void filtroTexto(ConsultaPcp &c, const QString &coluna, const QString &texto, bool semelhanca)
{
    if (semelhanca) {
        // The operator text has to bring its own placeholder, since exactly one value is bound for
        // it on the next line.
        c.sql += u" AND UPPER(%1)"_s.arg(coluna) + db::likeOperator();
        c.params << db::likeContains(texto.toUpper());
    } else {
        c.sql += u" AND UPPER(%1) = ?"_s.arg(coluna);
        c.params << texto.toUpper();
    }
}

// One save: the row written (inserted with the next code or updated by its key) and its audit
// row, in one transaction.
template <typename Escreve>
void gravaComAuditoria(db::Database &db, const QString &tabela, const QString &rotina,
                       const QString &coluna, int &codigo, const UsuarioPcp &quem,
                       const std::function<ImagemLinha(int)> &imagem, Escreve escreve)
{
    // The code is the caller's own field and gets overwritten below, so the starting value is
    // kept: each retry goes back to it. Without this, a new row whose first attempt failed would
    // be taken for an update on the second and refused as not found.
    const int original = codigo;
    db::runWithRetries(db, [&] {
        codigo = original;
        db::Transaction tx(db);
        ImagemLinha antes;
        if (codigo == 0) {
            // Drawn inside the transaction and again on each attempt, so a retry does not insist
            // on a code that another session may have used meanwhile.
            codigo = ProximoCodigoPcp(db, tabela, coluna, quem.empresa);
        } else {
            antes = imagem(codigo);
            if (antes.isEmpty())
                throw Error(u"Registro %1 não encontrado."_s.arg(codigo));
        }
        // New or existing is judged by the starting value, because by now the code is no longer 0
        // in either case.
        escreve(original == 0, codigo);
        // Read back after the write, so the audit shows what the database stored and not what was
        // sent.
        const ImagemLinha depois = imagem(codigo);
        GravaAuditoriaPcp(db, rotina, tabela, quem.nome, u"SALVAR"_s, ImagemAnterior(antes, depois),
                          ImagemAtual(depois));
        // The audit row is written before this commit, so the change and its trail are kept or
        // lost together.
        tx.commit();
    });
}

// Opens no transaction itself: the caller must hold one around it. The row's image comes in as an
// argument because it has to be read before the DELETE removes it.
void excluiComAuditoria(db::Database &db, const QString &tabela, const QString &rotina,
                        const QString &coluna, int codigo, const UsuarioPcp &quem,
                        const ImagemLinha &linha)
{
    db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND %2 = ?"_s.arg(tabela, coluna),
            {quem.empresa, codigo});
    GravaAuditoriaPcp(db, rotina, tabela, quem.nome, u"EXCLUIR"_s, QString(), ImagemAtual(linha));
}

} // namespace

QString RotinaHorasDisponiveis()
{
    return u"UF_frmPCPHrsDisp"_s;
}

QString RotinaMaoObraDireta()
{
    return u"UF_frmPCPMOPostoTrab"_s;
}

QString RecusaNovoHorasDisponiveis(db::Database &db, int empresa)
{
    // Today is the server's date, not the workstation's. Compared at midnight, a plan ending today
    // still counts. Any branch of the company will do here, while the parameter list below is
    // narrowed to one branch.
    if (db.scalar(u"SELECT COUNT(*) FROM PCP_PARAM WHERE COD_EMP = ? AND DT_PLANO_FIM >= ?"_s,
                  {empresa, diaHoras(db::DataServidor(db).date())})
            .toInt() > 0)
        return QString();
    return u"Necessário cadastrar um parâmetro de produção para o período atual antes de"
           " continuar! Caminho: PCP - Tabelas - Parâmetros"_s;
}

ConsultaPcp ParametrosAtuaisDaFilial(int empresa, int filial, const QDate &hoje)
{
    return {u"SELECT COD_PARAM, DESCRICAO, DT_PLANO_INI, DT_PLANO_FIM FROM PCP_PARAM WHERE"
            " COD_EMP = ? AND COD_DIV = ? AND DT_PLANO_FIM >= ? ORDER BY COD_PARAM"_s,
            {empresa, filial, diaHoras(hoje)}};
}

// Stops at the first failing field, so the order of the tests decides which message the user sees
// first.
RecusaPcp ValidaHorasDisp(const HorasDisponiveis &h)
{
    if (h.filial <= 0)
        return {u"Informe a Filial."_s, u"COD_DIV"_s};
    if (h.codParam <= 0)
        return {u"Informe o Parâmetro da Produção."_s, u"COD_PARAM"_s};
    if (h.codPosto <= 0)
        return {u"Informe o Posto de Trabalho."_s, u"COD_POSTO"_s};
    // Written as a negation so that a NaN is refused along with zero and negative values.
    if (!(h.qtdHrs > 0))
        return {u"Informe a quantidade de horas."_s, u"QTD_HRS"_s};
    return {};
}

// The field checks come first and touch no database; the right is checked before the transaction
// opens. A code of 0 asks for the right to include, any other for the right to alter. On success a
// new row's code is left in `h`.
RecusaPcp GravaHorasDisponiveis(db::Database &db, HorasDisponiveis &h, const UsuarioPcp &quem)
{
    if (RecusaPcp r = ValidaHorasDisp(h); !r.aceita())
        return r;
    // NUMERIC(5,2): up to 999.99 hours.
    if (h.qtdHrs >= 1000)
        return {u"O campo QTD_HRS aceita até 999,99 horas."_s, u"QTD_HRS"_s};
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 3,
                      h.codHrsDisp == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    gravaComAuditoria(
        db, kHoras, RotinaHorasDisponiveis(), u"COD_HRS_DISP"_s, h.codHrsDisp, quem,
        [&](int cod) { return imagemHoras(db, quem.empresa, cod); },
        [&](bool novo, int cod) {
            // One list serves both statements, so its order must match both texts. The user and
            // time land in USUARIO_CAD and DT_HR_CAD on insert, and in USUARIO_ALT and DT_HR_ALT
            // on update, which leaves the creation data untouched.
            const QVariantList v{h.filial,      h.codParam,   h.codPosto,
                                 h.qtdHrs,      diaHoras(h.dtIni), diaHoras(h.dtFim),
                                 quem.nome,     db::DataHoraServidor(db)};
            // The key columns stand last in the INSERT too, so company and code can be appended
            // the same way as for the UPDATE's WHERE.
            db.exec(novo ? u"INSERT INTO PCP_HRS_DISP_POSTO_TRAB (COD_DIV, COD_PARAM, COD_POSTO,"
                           " QTD_HRS, DT_INI, DT_FIM, USUARIO_CAD, DT_HR_CAD, COD_EMP,"
                           " COD_HRS_DISP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s
                         : u"UPDATE PCP_HRS_DISP_POSTO_TRAB SET COD_DIV = ?, COD_PARAM = ?,"
                           " COD_POSTO = ?, QTD_HRS = ?, DT_INI = ?, DT_FIM = ?, USUARIO_ALT = ?,"
                           " DT_HR_ALT = ? WHERE COD_EMP = ? AND COD_HRS_DISP = ?"_s,
                    v + QVariantList{quem.empresa, cod});
        });
    return {};
}

// The image is read inside the retried block, so each attempt audits the row as it stands at that
// moment.
void ExcluiHorasDisponiveis(db::Database &db, int codHrsDisp, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 3, app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        excluiComAuditoria(db, kHoras, RotinaHorasDisponiveis(), u"COD_HRS_DISP"_s, codHrsDisp,
                           quem, imagemHoras(db, quem.empresa, codHrsDisp));
        tx.commit();
    });
}

ConsultaPcp ConsultaHorasDisponiveis(int empresa, const QString &texto, bool semelhanca, bool todos)
{
    // The LEFT JOINs keep a row whose post, branch or parameter no longer exists. COALESCE is
    // needed because joining text with NULL gives NULL: branch 3 without a name shows as "3 - "
    // instead of nothing.
    ConsultaPcp c{
        u"SELECT CAST(H.COD_DIV AS VARCHAR(10)) || ' - ' || COALESCE(D.RAZAO_SOCIAL, '') AS"
        " FILIAL, CAST(H.COD_PARAM AS VARCHAR(10)) || ' - ' || COALESCE(A.DESCRICAO, '') AS"
        " PARAM_PRODUCAO, H.COD_POSTO, P.DESCRICAO AS DESCRICAO_PT, H.QTD_HRS, H.DT_INI,"
        " H.DT_FIM, H.USUARIO_CAD, H.DT_HR_CAD, H.USUARIO_ALT, H.DT_HR_ALT, H.COD_EMP,"
        " H.COD_HRS_DISP, H.COD_DIV, H.COD_PARAM FROM PCP_HRS_DISP_POSTO_TRAB H LEFT JOIN"
        " PCP_POSTO_TRAB P ON P.COD_EMP = H.COD_EMP AND P.COD_POSTO = H.COD_POSTO LEFT JOIN"
        " TDIVISAO D ON D.COD_EMP = H.COD_EMP AND D.COD_DIV = H.COD_DIV LEFT JOIN PCP_PARAM A ON"
        " A.COD_EMP = H.COD_EMP AND A.COD_PARAM = H.COD_PARAM WHERE H.COD_EMP = ?"_s,
        {empresa}};
    // A blank text means no filter. With a filter, rows without a matching post drop out, as their
    // description is NULL.
    if (!todos && !texto.trimmed().isEmpty())
        filtroTexto(c, u"P.DESCRICAO"_s, texto.trimmed(), semelhanca);
    // Appended last because the filter has to come before the ORDER BY. The printed groups depend
    // on this order as well.
    c.sql += u" ORDER BY H.COD_POSTO, H.COD_HRS_DISP"_s;
    return c;
}

RecusaPcp ValidaMaoObra(const MaoObraDireta &m)
{
    if (m.codPosto <= 0)
        return {u"Informe o Posto de Trabalho."_s, u"COD_POSTO"_s};
    if (m.descricao.trimmed().isEmpty())
        return {u"Informe a descrição da Mão de Obra."_s, u"DESCRICAO"_s};
    return {};
}

// Same path as the hours save, with its own right. The caller's `m` comes back with the
// description in upper case and, for a new row, its code.
RecusaPcp GravaMaoObraDireta(db::Database &db, MaoObraDireta &m, const UsuarioPcp &quem)
{
    if (RecusaPcp r = ValidaMaoObra(m); !r.aceita())
        return r;
    // Done before the length check because upper case can be longer than the typed text ("ß"
    // becomes "SS"), and the limit applies to what is stored.
    m.descricao = m.descricao.toUpper();
    ExigeTamanho(u"DESCRICAO"_s, m.descricao, 60);
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 4,
                      m.codMo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    gravaComAuditoria(
        db, kMaoObra, RotinaMaoObraDireta(), u"COD_MO"_s, m.codMo, quem,
        [&](int cod) { return imagemMaoObra(db, quem.empresa, cod); },
        [&](bool novo, int cod) {
            // As with the hours, the order must fit both the INSERT and the UPDATE, with company
            // and code appended last.
            const QVariantList v{m.codPosto, m.descricao, quem.nome, db::DataHoraServidor(db)};
            db.exec(novo ? u"INSERT INTO PCP_MAO_OBRA_DIRETA (COD_POSTO, DESCRICAO, USUARIO_CAD,"
                           " DT_HR_CAD, COD_EMP, COD_MO) VALUES (?, ?, ?, ?, ?, ?)"_s
                         : u"UPDATE PCP_MAO_OBRA_DIRETA SET COD_POSTO = ?, DESCRICAO = ?,"
                           " USUARIO_ALT = ?, DT_HR_ALT = ? WHERE COD_EMP = ? AND COD_MO = ?"_s,
                    v + QVariantList{quem.empresa, cod});
        });
    return {};
}

void ExcluiMaoObraDireta(db::Database &db, int codMo, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 4, app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        excluiComAuditoria(db, kMaoObra, RotinaMaoObraDireta(), u"COD_MO"_s, codMo, quem,
                           imagemMaoObra(db, quem.empresa, codMo));
        tx.commit();
    });
}

ConsultaPcp ConsultaMaoObraDireta(int empresa, const QString &texto, bool porMaoObra,
                                  bool semelhanca, bool todos)
{
    ConsultaPcp c{u"SELECT M.COD_POSTO, P.DESCRICAO AS DESCRICAO_PT, M.DESCRICAO, M.USUARIO_CAD,"
                  " M.DT_HR_CAD, M.USUARIO_ALT, M.DT_HR_ALT, M.COD_EMP, M.COD_MO FROM"
                  " PCP_MAO_OBRA_DIRETA M LEFT JOIN"
                  " PCP_POSTO_TRAB P ON P.COD_EMP = M.COD_EMP AND P.COD_POSTO = M.COD_POSTO"
                  " WHERE M.COD_EMP = ?"_s,
                  {empresa}};
    // The text is matched against a single column: the labour description when `porMaoObra` is
    // set, else the post's.
    if (!todos && !texto.trimmed().isEmpty())
        filtroTexto(c, porMaoObra ? u"M.DESCRICAO"_s : u"P.DESCRICAO"_s, texto.trimmed(),
                    semelhanca);
    c.sql += u" ORDER BY M.COD_POSTO, M.COD_MO"_s;
    return c;
}

namespace {

// Turns a fetched list into report rows keyed by column name, for both reports. NULL columns are
// left out, so looking them up gives an empty value. UM is 1 in each row, so its sum is the record
// count: 12 rows print 12.
std::vector<report::Row> linhasHoras(const db::RowSet &rows)
{
    std::vector<report::Row> saida;
    for (const QVariantList &r : rows.rows) {
        report::Row linha;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            if (!r.value(c).isNull())
                linha.insert(rows.columns.at(c), r.value(c));
        linha.insert(u"UM"_s, 1);
        saida.push_back(std::move(linha));
    }
    return saida;
}

// Rows are fed in the order given, so sorting and group numbers must be settled before, and the
// layout complete.
report::Document executaHoras(const report::BandReport &r, const std::vector<report::Row> &linhas)
{
    report::ReportRun run(r);
    for (const report::Row &l : linhas)
        run.addRow(l);
    return run.finish();
}

} // namespace

report::Document ImprimeHorasDisponiveis(const db::RowSet &linhas, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    r.pageHeader().height(
        CabecalhoPcp(r.pageHeader(), largura, u":: PCP - Horas Disponíveis ::"_s, e));
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    // A new group each time the parameter changes, in the list's order.
    std::vector<report::Row> rows = linhasHoras(linhas);
    // Grouping goes by a running number and not by the parameter itself, because the list is
    // sorted by post and a parameter can return. Parameters 1, 1, 2, 1 give groups 0, 0, 1, 2, so
    // the last row gets a header of its own.
    int grupo = 0;
    QVariant anterior;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].value(u"COD_PARAM"_s) != anterior)
            ++grupo;
        anterior = rows[i].value(u"COD_PARAM"_s);
        rows[i].insert(u"GRUPO"_s, grupo);
        // Joined here so the header can print it as a single field. An absent date gives empty
        // text, leaving only the " à " between.
        rows[i].insert(u"PERIODO"_s, rows[i].value(u"DT_INI"_s).toDate().toString(u"dd/MM/yyyy"_s) +
                                         u" à "_s +
                                         rows[i].value(u"DT_FIM"_s).toDate().toString(u"dd/MM/yyyy"_s));
    }
    r.setGroup(u"GRUPO"_s).keepTogether = true;
    // The column titles sit in the group header, so they are repeated for each group. Quantities
    // start at `largura - 30` and are 30 wide, which lines title and figures up with the right
    // margin: at a width of 190 they run from 160 to 190.
    r.groupHeader()
        .height(16)
        .text(0, 1, u"Parâmetro da Produção"_s, titulo)
        .field(40, 1, 90, u"PARAM_PRODUCAO"_s, QString(), report::Align::Left, normal)
        .text(132, 1, u"Período"_s, titulo)
        .field(146, 1, 45, u"PERIODO"_s, QString(), report::Align::Left, normal)
        .text(0, 5.5, u"Filial"_s, titulo)
        .field(40, 5.5, 150, u"FILIAL"_s, QString(), report::Align::Left, normal)
        .text(0, 11, u"Posto de Trabalho"_s, titulo)
        .text(largura - 30, 11, u"Qtd Horas"_s, titulo, report::Align::Right, 30)
        .line(0, 15.5, largura, 15.5);
    r.groupFooter().height(3);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 14, u"COD_POSTO"_s, QString(), report::Align::Right, normal)
        .field(17, 0.5, 120, u"DESCRICAO_PT"_s, QString(), report::Align::Left, normal)
        .field(largura - 30, 0.5, 30, u"QTD_HRS"_s, kQtd, report::Align::Right, normal);
    // Both totals cover the whole report; the group footer is only spacing and shows no subtotal.
    r.summary()
        .height(14)
        .line(0, 1, largura, 1)
        .text(0, 2.5, u"Total de Registros :"_s, titulo)
        .sum(35, 2.5, 20, u"UM"_s, u"0"_s, titulo, report::TextSource::ReportSum)
        .text(0, 7.5, u"Total de Horas Disponíveis :"_s, titulo)
        .sum(50, 7.5, 30, u"QTD_HRS"_s, kQtd, titulo, report::TextSource::ReportSum);
    return executaHoras(r, rows);
}

report::Document ImprimeMaoObraDireta(const db::RowSet &linhas, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    // The 6 mm added to the standard heading make room for the column titles, which go in the page
    // header as this report has no groups.
    r.pageHeader().height(
        CabecalhoPcp(r.pageHeader(), largura, u":: PCP - Mão de Obra Direta ::"_s, e) + 6);
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    // Takes the same 6 mm off again to find where the standard heading ends. The two numbers must
    // change together; the line at `y + 5` has to stay within them.
    const double y = r.pageHeader().heightMm() - 6;
    r.pageHeader()
        .text(0, y + 0.5, u"Posto de Trabalho"_s, titulo)
        .text(110, y + 0.5, u"Mão de Obra"_s, titulo)
        .line(0, y + 5, largura, y + 5);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 14, u"COD_POSTO"_s, QString(), report::Align::Right, normal)
        .field(17, 0.5, 90, u"DESCRICAO_PT"_s, QString(), report::Align::Left, normal)
        .field(110, 0.5, 80, u"DESCRICAO"_s, QString(), report::Align::Left, normal);
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(0, 2.5, u"Total de Registros :"_s, titulo)
        .sum(35, 2.5, 20, u"UM"_s, u"0"_s, titulo, report::TextSource::ReportSum);
    return executaHoras(r, linhasHoras(linhas));
}

} // namespace tarvo::production
